import { Building2, FileSpreadsheet, Landmark } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFormField } from '../../kit/form/useFormField';
import { PhoneInput } from '../../kit/phone/PhoneInput';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { SiteAddressAccessSection } from '../../modules/sites/components/SiteAddressAccessSection';
import { RecordSheet } from '../RecordSheet';

function BankSections({ bankId }: { bankId: string }) {
  const { t } = useTranslation('bankSheet');
  const address = useFormField('AddressId').value;
  const addressId = typeof address === 'string' && address !== '' ? address : null;
  return (
    <SectionGrid columns={6} spans={[3, 3, 6, 6]} gap={16}>
      <FormSection title={t('sections.main')} icon={<Landmark />} variant="primary">
        <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
          <TextInput field="Name" />
          <AgencyCombobox field="AgencyId" />
          <PhoneInput field="Phone" />
          <PhoneInput field="Fax" />
          <TextInput field="Gni" span={2} />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.sepa')} icon={<Building2 />} variant="info">
        <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
          <TextInput field="Iban" />
          <TextInput field="Bic" />
          <TextInput field="Ics" />
          <div />
          <TextInput field="TransferExportFile" span={2} />
          <TextInput field="TransferExportIssuer" span={2} />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.accounting')} icon={<FileSpreadsheet />} variant="accent">
        <AutoFormGrid minItemWidth={160} maxColumns={4} gap={12}>
          <TextInput field="ChequeBook" />
          <TextInput field="ChequeAccount" />
          <TextInput field="DebtBook" />
          <TextInput field="DebtAccount" />
          <Checkbox field="DailyTotalBankCard" span={2} />
          <Checkbox field="DailyTotalBankDebit" span={2} />
        </AutoFormGrid>
      </FormSection>
      <SiteAddressAccessSection
        addressId={addressId}
        onAddressIdChange={(next) => {
          if (next !== addressId) getStoreByName('bank')?.updateItemLocally(bankId, { AddressId: next });
        }}
      />
    </SectionGrid>
  );
}

/** The sheet of one of the company's bank accounts. */
export function BankSheet({ entityId }: { entityId: string }) {
  return (
    <RecordSheet endpoint="bank" entityId={entityId} namespace="bankSheet" titleField="Name">
      <FormProvider storeName="bank" itemId={entityId}>
        <div className="p-4" data-bank-sheet>
          <BankSections bankId={entityId} />
        </div>
      </FormProvider>
    </RecordSheet>
  );
}
