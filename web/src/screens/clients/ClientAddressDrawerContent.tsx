import { IdCard, Tag } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { Checkbox } from '../../kit/fields/Checkbox';
import { MailInput } from '../../kit/fields/MailInput';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SiteAddressAccessSection } from '../../modules/sites/components/SiteAddressAccessSection';
import { useCollapsibleSections } from '../../modules/sites/hooks/useCollapsibleSections';
import { ADDRESS_TYPE_CONFIG } from './clientAddressTypes';
import { CIVILITY_OPTIONS } from './clientOptions';
import { ReceptionOptions } from './ReceptionOptions';

const KEYS = ['type', 'identity', 'address', 'access'] as const;

/** The side panel of the addresses tab: the selected row's type, identity, contact and address. */
export function ClientAddressDrawerContent({ clientAddressId }: { clientAddressId: string }) {
  const { t } = useTranslation('clientSheet');
  const label = useFieldLabeler('clientAddress');
  const row = useStoreItem(getStoreByName('clientAddress'), clientAddressId);
  const sections = useCollapsibleSections(KEYS, false);
  const collapse = (key: string) => ({ isCollapsible: true, isCollapsed: sections.isCollapsed(key), onToggleCollapse: () => sections.toggle(key) });
  const types = useMemo(
    () =>
      ADDRESS_TYPE_CONFIG.map((c) => {
        const Icon = c.icon;
        return { value: c.value, label: t(c.key), icon: <Icon className={`size-4 ${c.color}`} aria-hidden /> };
      }),
    [t],
  );
  const addressId = typeof row?.AddressId === 'string' && row.AddressId !== '' ? row.AddressId : null;
  return (
    <FormProvider storeName="clientAddress" itemId={clientAddressId}>
      <div className="flex flex-col gap-3 p-2" data-address-drawer={clientAddressId}>
        <FormSection title={label('AddressType')} icon={<Tag className="size-4" aria-hidden />} variant="primary" {...collapse('type')}>
          <SmartCombobox field="AddressType" options={types} allowClear={false} />
        </FormSection>
        <FormSection title={t('addresses.identity')} icon={<IdCard className="size-4" aria-hidden />} variant="info" {...collapse('identity')}>
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <SmartCombobox field="Civility" options={CIVILITY_OPTIONS} />
            <TextInput field="Name" />
            <TextInput field="Position" span={2} />
            <TextInput field="Phone" />
            <TextInput field="MobilePhone" />
            <TextInput field="Fax" />
            <MailInput field="Email" actionButton popoverContent={<ReceptionOptions field="EmailReceptionType" t={t} />} />
            <Checkbox field="ContractHolder" />
          </AutoFormGrid>
        </FormSection>
        <SiteAddressAccessSection addressId={addressId} addressCollapse={collapse('address')} accessCollapse={collapse('access')} />
      </div>
    </FormProvider>
  );
}
