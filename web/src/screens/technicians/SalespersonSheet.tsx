import { BadgePercent, MessageSquareText, UserRound } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { MailInput } from '../../kit/fields/MailInput';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { PhoneInput } from '../../kit/phone/PhoneInput';
import { FormSection } from '../../kit/sheet/FormSection';
import { SiteAddressAccessSection } from '../../modules/sites/components/SiteAddressAccessSection';
import { FieldsSection } from '../FieldsSection';
import { textOf } from './textOf';

/** The city and postcode of an address, joined by a blank. */
export function useAddressPlace(addressId: string | null): string {
  const address = useStoreItem(getStoreByName('address')!, addressId ?? '');
  return [textOf(address?.City), textOf(address?.Zip)].filter((s) => s !== '').join(' ');
}

/** A salesperson: contact, address, commission rates and notes, in one column. */
export function SalespersonSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('salespersonSheet');
  const sheet = useSheet({ endpoint: 'salesperson', id: entityId });
  const addressId = textOf(sheet.item.AddressId) || null;
  const place = useAddressPlace(addressId);
  return (
    <EntitySheet
      endpoint="salesperson"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={textOf(sheet.item.Name) || t('banner.new')}
      subtitle={place || undefined}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <FormProvider storeName="salesperson" itemId={entityId}>
        <div className="mx-auto flex w-full max-w-3xl flex-col gap-4 p-4" data-salesperson-sheet>
          <FieldsSection title={t('sections.salesperson')} icon={UserRound} variant="primary">
            <TextInput field="Name" span={2} />
            <MailInput field="Email" span={2} />
            <PhoneInput field="Phone" />
            <PhoneInput field="MobilePhone" />
            <PhoneInput field="WorkMobilePhone" />
          </FieldsSection>
          <SiteAddressAccessSection
            addressId={addressId}
            onAddressIdChange={(next) => {
              if (next !== addressId) getStoreByName('salesperson')?.updateItemLocally(entityId, { AddressId: next });
            }}
          />
          <FieldsSection title={t('sections.commissions')} icon={BadgePercent} variant="secondary" minItemWidth={160} columns={3}>
            <NumberInput field="ContractCommission" suffix="%" />
            <NumberInput field="PieceCommission" suffix="%" />
            <NumberInput field="LabourCommission" suffix="%" />
            <NumberInput field="TravelCommission" suffix="%" />
            <NumberInput field="WorksCommission" suffix="%" />
          </FieldsSection>
          <FormSection title={t('sections.comment')} icon={<MessageSquareText className="size-4" aria-hidden />} variant="neutral">
            <TextArea field="Comment" rows={6} />
          </FormSection>
        </div>
      </FormProvider>
    </EntitySheet>
  );
}
