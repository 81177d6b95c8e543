import { FileBadge, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { MailInput } from '../../kit/fields/MailInput';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormField } from '../../kit/form/useFormField';
import { PhoneInput } from '../../kit/phone/PhoneInput';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { SiteAddressAccessSection } from '../../modules/sites/components/SiteAddressAccessSection';
import { RecordSheet } from '../RecordSheet';

/** The sheet of a receiver of refrigerant waste: who it is, its regulatory numbers and its address. */
export function WasteReceiverSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('wasteReceiverSheet');
  return (
    <RecordSheet endpoint="wasteReceiver" entityId={entityId} namespace="wasteReceiverSheet" titleField="Name">
      <SectionGrid columns={6} spans={[3, 3, 6]} gap={16}>
        <FormSection title={t('sections.main')} icon={<Trash2 className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
            <TextInput field="Name" span={2} />
            <PhoneInput field="Phone" />
            <TextInput field="Contact" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.regulatory')} icon={<FileBadge className="size-4" aria-hidden />} variant="secondary">
          <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
            <TextInput field="SiretNumber" />
            <TextInput field="CapNumber" />
            <TextInput field="DrCode" />
            <MailInput field="Email" />
          </AutoFormGrid>
        </FormSection>
        <ReceiverAddress />
      </SectionGrid>
    </RecordSheet>
  );
}

function ReceiverAddress() {
  const address = useFormField('AddressId').value;
  return (
    <div className="flex flex-col gap-4">
      <SiteAddressAccessSection addressId={typeof address === 'string' ? address : null} />
    </div>
  );
}
