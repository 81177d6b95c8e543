import { Calendar, FileSignature, Fingerprint, NotebookPen, ReceiptEuro, Shapes, Thermometer } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { ContractCombobox } from '../../kit/search/ContractCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { useCollapsibleSections } from '../../modules/sites/hooks/useCollapsibleSections';
import { useDeviceOptionLists } from './useDeviceOptionLists';
import * as coreOps from '../../modules/clientPanels/coreOps';

const KEYS = ['identity', 'classification', 'technical', 'dates', 'contract', 'tariff', 'notes'] as const;
const icon = (Icon: typeof Calendar) => <Icon className="size-4" aria-hidden />;
const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

/** The side panel of a park: every field of the selected device, in seven sections. */
export function ClientParcDrawerContent({ deviceId, clientId }: { deviceId: string; clientId?: string | null }) {
  const { t } = useTranslation('clientSheet');
  const device = useStoreItem(getStoreByName('device'), deviceId);
  const options = useDeviceOptionLists();
  const links = useFilteredStore(getStoreByName('siteClient'), 'ClientId', clientId ?? '');
  const sections = useCollapsibleSections(KEYS, false);
  const collapse = (key: string) => ({ isCollapsible: true, isCollapsed: sections.isCollapsed(key), onToggleCollapse: () => sections.toggle(key) });
  const brand = idOf(device?.DeviceBrandId);
  const siteId = idOf(device?.SiteId);
  const typeConditions = useMemo(() => (brand ? [coreOps.rule('DeviceBrandId', brand)] : null), [brand]);
  const linkId = useMemo(() => (siteId ? idOf(links.find((l) => l.SiteId === siteId)?.Id) : null), [links, siteId]);
  const contractConditions = useMemo(() => (linkId ? [coreOps.rule('SiteClientId', linkId)] : undefined), [linkId]);
  return (
    <div className="flex flex-col gap-3 p-2" data-device-drawer={deviceId}>
      <FormProvider storeName="device" itemId={deviceId}>
        <FormSection title={t('parc.sections.identity')} icon={icon(Fingerprint)} variant="info" {...collapse('identity')}>
          <AutoFormGrid minItemWidth={140} maxColumns={1} gap={12}>
            <TextInput field="SerialNumber" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('parc.sections.classification')} icon={icon(Shapes)} variant="accent" {...collapse('classification')}>
          <AutoFormGrid minItemWidth={140} maxColumns={1} gap={12}>
            <SmartCombobox field="DeviceBrandId" storeName="deviceBrand" />
            <SmartCombobox field="DeviceTypeId" storeName="deviceType" queryConditions={typeConditions} />
            <SmartCombobox field="DeviceCategoryId" storeName="deviceCategory" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('parc.sections.technical')} icon={icon(Thermometer)} variant="warning" {...collapse('technical')}>
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <SmartCombobox field="DeviceEnergyId" storeName="deviceEnergy" span={2} />
            <SmartCombobox field="FluidId" storeName="fluid" span={2} />
            <TextInput field="Power" />
            <NumberInput field="Load" suffix="kg" />
            <SmartCombobox field="YieldClass" options={options.yieldClass} />
            <SmartCombobox field="EnergyClass" options={options.energyClass} />
            <TextInput field="Location" span={2} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('parc.sections.dates')} icon={icon(Calendar)} variant="primary" {...collapse('dates')}>
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <SmartCombobox field="ManufactureDate" options={options.manufactureDate} />
            <DatePicker field="CommissioningDate" />
            <DatePicker field="EndGuaranteeDate" />
            <NumberInput field="GuaranteeDuration" suffix={t('parc.years')} />
            <DatePicker field="LastMaintenanceDate" />
            <TextInput field="MaintenanceDuration" type="time" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('parc.sections.contract')} icon={icon(FileSignature)} variant="success" {...collapse('contract')}>
          <AutoFormGrid minItemWidth={140} maxColumns={1} gap={12}>
            <ContractCombobox field="ContractId" queryConditions={contractConditions} />
            <Checkbox field="UnderActiveContract" />
            <Checkbox field="Obsolete" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('parc.sections.tariff')} icon={icon(ReceiptEuro)} variant="secondary" {...collapse('tariff')}>
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <SmartCombobox field="InstallerId" storeName="installer" span={2} />
            <SmartCombobox field="TariffId" storeName="tariff" span={2} />
            <SmartCombobox field="VatId" storeName="vat" allowClear={false} span={2} />
            <NumberInput field="GrossPrice" suffix="€" decimals={2} />
            <NumberInput field="Discount" suffix="%" />
            <NumberInput field="NetPrice" suffix="€" decimals={2} />
            <NumberInput field="CostPrice" suffix="€" decimals={2} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('parc.sections.notes')} icon={icon(NotebookPen)} variant="neutral" {...collapse('notes')}>
          <AutoFormGrid minItemWidth={140} maxColumns={1} gap={12}>
            <TextInput field="Comment" expandable />
          </AutoFormGrid>
        </FormSection>
      </FormProvider>
    </div>
  );
}
