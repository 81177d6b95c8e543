import { Banknote, Boxes, FileText, Flame, History, NotebookPen, ShieldCheck, SlidersHorizontal } from 'lucide-react';
import { type ReactNode, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { ContractCombobox } from '../../kit/search/ContractCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { SiteCombobox } from '../../modules/sites/components/SiteCombobox';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { buildSwitchTab } from '../../modules/tables/server/buildSwitchTab';
import { SwitchTableTabs } from '../../modules/tables/server/SwitchTableTabs';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { useDeviceOptionLists } from '../clients/useDeviceOptionLists';
import { DEVICE_HISTORY_TABLES, DEVICE_PIECES_TABLE, type DeviceScope } from './deviceHistoryTables';
import * as coreOps from '../../modules/installedBase/coreOps';

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const text = (v: unknown) => (typeof v === 'string' ? v.trim() : '');
const icon = (Icon: typeof Flame) => <Icon className="size-4" aria-hidden />;

function Section({ title, Icon, variant, children }: { title: string; Icon: typeof Flame; variant: string; children: ReactNode }) {
  return (
    <FormSection title={title} icon={icon(Icon)} variant={variant} className="h-full">
      {children}
    </FormSection>
  );
}

/** The contract choice: the contracts of the device's site client (the first cached link of its site), else every contract. */
function useContractConditions(siteId: string | null): unknown[] | undefined {
  const links = useStoreCache(getStoreByName('siteClient'));
  const linkId = useMemo(() => (siteId ? idOf(links.find((l) => l.SiteId === siteId)?.Id) : null), [links, siteId]);
  return useMemo(() => (linkId ? [coreOps.rule('SiteClientId', linkId)] : undefined), [linkId]);
}

function InformationTab({ device, deviceId }: { device: EntityRecord; deviceId: string }) {
  const { t } = useTranslation('deviceSheet');
  const options = useDeviceOptionLists();
  const brand = idOf(device.DeviceBrandId);
  const contractConditions = useContractConditions(idOf(device.SiteId));
  const byBrand = brand ? { field: 'DeviceBrandId', value: brand, includeNull: false } : undefined;
  return (
    <FormProvider storeName="device" itemId={deviceId}>
      <SectionGrid columns={6} spans={[3, 3, 3, 3, 3]} gap={16}>
        <Section title={t('sections.equipment')} Icon={Flame} variant="primary">
          <AutoFormGrid minItemWidth={120} maxColumns={3} gap={12}>
            <SmartCombobox field="DeviceBrandId" storeName="deviceBrand" />
            <SmartCombobox field="DeviceTypeId" storeName="deviceType" dependsOn={byBrand} />
            <SmartCombobox field="DeviceCategoryId" storeName="deviceCategory" />
            <TextInput field="Location" />
            <TextInput field="SerialNumber" />
            <SiteCombobox field="SiteId" />
          </AutoFormGrid>
        </Section>
        <Section title={t('sections.specs')} Icon={SlidersHorizontal} variant="info">
          <div className="flex flex-col gap-3">
            <AutoFormGrid minItemWidth={120} maxColumns={3} gap={12}>
              <SmartCombobox field="DeviceEnergyId" storeName="deviceEnergy" />
              <SmartCombobox field="FluidId" storeName="fluid" />
              <TextInput field="Power" />
            </AutoFormGrid>
            <AutoFormGrid minItemWidth={100} maxColumns={4} gap={12}>
              <NumberInput field="Load" suffix="kg" />
              <SmartCombobox field="EnergyClass" options={options.energyClass} />
              <SmartCombobox field="YieldClass" options={options.yieldClass} />
              <SmartCombobox field="ManufactureDate" options={options.manufactureDate} />
            </AutoFormGrid>
          </div>
        </Section>
        <Section title={t('sections.maintenance')} Icon={ShieldCheck} variant="warning">
          <AutoFormGrid minItemWidth={100} maxColumns={4} gap={12}>
            <SmartCombobox field="InstallerId" storeName="installer" />
            <DatePicker field="LastMaintenanceDate" />
            <DatePicker field="CommissioningDate" />
            <NumberInput field="GuaranteeDuration" suffix={t('units.years')} />
            <DatePicker field="EndGuaranteeDate" />
            <TextInput field="MaintenanceDuration" type="time" />
            <ContractCombobox field="ContractId" queryConditions={contractConditions} />
            <Checkbox field="UnderActiveContract" />
          </AutoFormGrid>
        </Section>
        <Section title={t('sections.pricing')} Icon={Banknote} variant="info">
          <AutoFormGrid minItemWidth={120} maxColumns={3} gap={12}>
            <SmartCombobox field="TariffId" storeName="tariff" />
            <NumberInput field="GrossPrice" suffix="€" decimals={2} />
            <NumberInput field="Discount" suffix="%" />
            <NumberInput field="NetPrice" suffix="€" decimals={2} />
            <SmartCombobox field="VatId" storeName="vat" allowClear={false} />
            <NumberInput field="CostPrice" suffix="€" decimals={2} />
          </AutoFormGrid>
        </Section>
        <Section title={t('sections.misc')} Icon={NotebookPen} variant="secondary">
          <AutoFormGrid minItemWidth={200} maxColumns={2} gap={12}>
            <Checkbox field="Obsolete" />
            <TextArea field="Comment" rows={3} span={2} />
          </AutoFormGrid>
        </Section>
      </SectionGrid>
    </FormProvider>
  );
}

function HistoryTab({ scope }: { scope: DeviceScope }) {
  const { t, i18n } = useTranslation('deviceSheet');
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the language is read through `t`
  const tabs = useMemo(() => DEVICE_HISTORY_TABLES.map((config) => buildSwitchTab(config, t(config.labelKey))), [t, i18n.language]);
  return (
    <div className="flex h-full min-h-0 flex-col" data-device-history={scope.id}>
      <SwitchTableTabs tabs={tabs} scope={scope} defaultTabId="interventions" />
    </div>
  );
}

function PartsTable({ scope }: { scope: { brandId: string; typeId: string } }) {
  const { t } = useTranslation('deviceSheet');
  const props = DEVICE_PIECES_TABLE.useTable(scope);
  const open = (row: EntityRecord) => {
    const article = idOf(row.ArticleId);
    if (article) void openSheet('article', article);
  };
  return <GenericTable {...props} compact sectionTitle={t('tabs.parts')} onRowDoubleClick={open} />;
}

function PartsTab({ brandId, typeId }: { brandId: string | null; typeId: string | null }) {
  const { t } = useTranslation('deviceSheet');
  const scope = useMemo(() => (brandId && typeId ? { brandId, typeId } : null), [brandId, typeId]);
  if (!scope) {
    return (
      <p className="p-4 text-sm text-base-content/70" data-device-parts-hint="">
        {t('parts.hint')}
      </p>
    );
  }
  return (
    <div className="flex h-full min-h-0 flex-col" data-device-parts="">
      <PartsTable scope={scope} />
    </div>
  );
}

/**
 * The sheet of an installed device: what it is, its characteristics, maintenance and
 * guarantee, pricing and notes; its history and the parts that fit its brand and type.
 */
export function DeviceSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('deviceSheet');
  const sheet = useSheet({ endpoint: 'device', id: entityId, relations: ['deviceInformation'] });
  const device = sheet.item;
  const brandId = idOf(device.DeviceBrandId);
  const typeId = idOf(device.DeviceTypeId);
  const brand = useStoreItem(getStoreByName('deviceBrand'), brandId);
  const type = useStoreItem(getStoreByName('deviceType'), typeId);
  const title = coreOps.deviceSheetTitle(brand?.Label ?? null, type?.Label ?? null) || t('title.new');
  const hasId = idOf(device.Id) !== null;

  const badges = useMemo<SheetBadge[]>(
    () => [
      ...(device.Obsolete === true ? [{ text: t('badges.obsolete'), variant: 'error' as const }] : []),
      ...(device.UnderActiveContract === true ? [{ text: t('badges.underContract'), variant: 'success' as const }] : []),
    ],
    [device.Obsolete, device.UnderActiveContract, t],
  );
  const scope = useMemo<DeviceScope>(() => ({ id: entityId, brandId, typeId }), [entityId, brandId, typeId]);
  const tabs = useMemo<SheetTabDef[]>(
    () => [
      { id: 'information', label: t('tabs.information'), icon: FileText, render: () => <InformationTab device={sheet.item} deviceId={entityId} /> },
      { id: 'historique', label: t('tabs.history'), icon: History, layout: 'fill', keepMounted: true, render: () => (hasId ? <HistoryTab scope={scope} /> : null) },
      { id: 'pieces', label: t('tabs.parts'), icon: Boxes, layout: 'fill', render: () => (hasId ? <PartsTab brandId={brandId} typeId={typeId} /> : null) },
    ],
    [t, sheet.item, entityId, hasId, scope, brandId, typeId],
  );
  return (
    <EntitySheet
      endpoint="device"
      entityId={entityId}
      entityType={t('title.entityType')}
      title={title}
      subtitle={text(device.SerialNumber) || t('title.new')}
      badges={badges}
      tabs={tabs}
      defaultTab="information"
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}
