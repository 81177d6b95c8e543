import { FileBadge, ShieldCheck } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { NumberInput } from '../../kit/fields/NumberInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { DeviceCombobox } from '../../kit/search/DeviceCombobox';
import { SiteClientCombobox } from '../../kit/search/SiteClientCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import * as coreOps from '../../modules/installedBase/coreOps';

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const text = (v: unknown) => (typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '');

function ReadOnlyText({ label, value, name }: { label: string; value: string; name: string }) {
  return (
    <div className="flex flex-col gap-1" data-guarantee-device={name}>
      <span className="text-xs text-base-content/70">{label}</span>
      <span className="min-h-6 text-sm">{value || '—'}</span>
    </div>
  );
}

/** The chosen device's brand, type, serial number and installer. */
function DeviceFacts({ deviceId }: { deviceId: string | null }) {
  const { t } = useTranslation('guaranteeSheet');
  const device = useStoreItem(getStoreByName('device'), deviceId);
  const brand = useStoreItem(getStoreByName('deviceBrand'), idOf(device?.DeviceBrandId));
  const type = useStoreItem(getStoreByName('deviceType'), idOf(device?.DeviceTypeId));
  const installer = useStoreItem(getStoreByName('installer'), idOf(device?.InstallerId));
  return (
    <>
      <ReadOnlyText name="brand" label={t('device.brand')} value={text(brand?.Label)} />
      <ReadOnlyText name="type" label={t('device.type')} value={text(type?.Label)} />
      <ReadOnlyText name="serialNumber" label={t('device.serialNumber')} value={text(device?.SerialNumber)} />
      <ReadOnlyText name="installer" label={t('device.installer')} value={text(installer?.Name)} />
    </>
  );
}

/** The sheet of a guarantee docket: the client at site and the device it covers, the supplier's article, and the docket. */
export function GuaranteeSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('guaranteeSheet');
  const sheet = useSheet({ endpoint: 'guarantee', id: entityId });
  const guarantee = sheet.item;
  const docket = text(guarantee.DocketNumber);
  const link = useStoreItem(getStoreByName('siteClient'), idOf(guarantee.SiteClientId));
  const siteId = idOf(link?.SiteId);
  // Every device until the client at site is known, then its site's.
  const deviceConditions = useMemo(() => (siteId ? [coreOps.rule('SiteId', siteId)] : undefined), [siteId]);
  return (
    <EntitySheet
      endpoint="guarantee"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={docket ? t('banner.docket', { number: docket }) : t('banner.new')}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <FormProvider storeName="guarantee" itemId={entityId}>
        <div className="mx-auto w-full max-w-4xl">
          <SectionGrid columns={6} spans={[3, 3]} gap={16}>
            <FormSection title={t('sections.main')} icon={<ShieldCheck className="size-4" aria-hidden />} variant="primary" className="h-full">
              <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
                <SiteClientCombobox field="SiteClientId" span={2} />
                <DeviceCombobox field="DeviceId" span={2} queryConditions={deviceConditions} />
                <SmartCombobox field="ArticleSupplierId" storeName="articleSupplier" allowClear={false} span={2} />
                <DatePicker field="Date" />
                <AgencyCombobox field="AgencyId" />
              </AutoFormGrid>
            </FormSection>
            <FormSection title={t('sections.docket')} icon={<FileBadge className="size-4" aria-hidden />} className="h-full">
              <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
                <NumberInput field="DocketNumber" decimals={0} />
                <DatePicker field="DocketDate" />
                <DeviceFacts deviceId={idOf(guarantee.DeviceId)} />
              </AutoFormGrid>
            </FormSection>
          </SectionGrid>
        </div>
      </FormProvider>
    </EntitySheet>
  );
}
