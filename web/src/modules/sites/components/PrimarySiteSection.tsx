import { CalendarDays, Home, MapPinned, ShieldCheck } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { TextInput } from '../../../kit/fields/TextInput';
import { FormProvider } from '../../../kit/form/FormProvider';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../../kit/sheet/FormSection';
import type { SectionAction } from '../../../kit/sheet/SectionAction';
import { useDiscountPriorityOptions } from '../hooks/useDiscountPriorityOptions';
import { SiteAddressAccessSection } from './SiteAddressAccessSection';
import { SiteVatField } from './SiteVatField';

export interface PrimarySiteSectionProps {
  siteId: string;
  /** With a client at the site: its dates and its coverage too. */
  siteClientId?: string | null;
  onAddressIdChange?: (id: string | null) => void;
  title?: string;
  actions?: SectionAction[];
}

const MAINTENANCE = ['PieceMaintenance', 'LabourMaintenance', 'TravelMaintenance', 'Notice'] as const;
const REPAIR = ['PieceRepair', 'LabourRepair', 'TravelRepair', 'Quotation'] as const;

/** The whole card of a site: its own fields, dates, address and access, and a client's coverage there. */
export function PrimarySiteSection({ siteId, siteClientId, onAddressIdChange, title, actions }: PrimarySiteSectionProps) {
  const { t } = useTranslation('clientSheet');
  const site = useStoreItem(getStoreByName('site'), siteId);
  const addressId = typeof site?.AddressId === 'string' && site.AddressId !== '' ? site.AddressId : null;
  const priorities = useDiscountPriorityOptions();
  return (
    <FormSection title={title ?? t('sites.primarySiteTitle')} icon={<Home className="size-4" aria-hidden />} variant="primary" actions={actions}>
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2" data-site-card={siteId}>
        <FormProvider storeName="site" itemId={siteId}>
          <FormSection title={t('siteTab.site')} icon={<MapPinned className="size-4" aria-hidden />} variant="info">
            <AutoFormGrid minItemWidth={100} maxColumns={3} gap={12}>
              <TextInput field="Name" />
              <SmartCombobox field="AnalyticId" storeName="analytic" />
              <SmartCombobox field="EnergySupplierId" storeName="energySupplier" />
              <SmartCombobox field="SalespersonId" storeName="salesperson" />
              <TechnicianCombobox field="TechnicianId" />
              <SiteVatField />
            </AutoFormGrid>
          </FormSection>
        </FormProvider>
        <FormSection title={t('siteTab.dates')} icon={<CalendarDays className="size-4" aria-hidden />} variant="info">
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            {siteClientId && (
              <FormProvider storeName="siteClient" itemId={siteClientId}>
                <DatePicker field="EntryDate" />
                <DatePicker field="ExitDate" />
              </FormProvider>
            )}
            <FormProvider storeName="site" itemId={siteId}>
              <TextInput field="OpeningHour" type="time" />
              <TextInput field="ClosingHour" type="time" />
            </FormProvider>
          </AutoFormGrid>
        </FormSection>
        <FormProvider storeName="site" itemId={siteId}>
          <SiteAddressAccessSection addressId={addressId} onAddressIdChange={onAddressIdChange} />
        </FormProvider>
        {siteClientId && (
          <div className="lg:col-span-2">
            <FormProvider storeName="siteClient" itemId={siteClientId}>
              <FormSection title={t('siteTab.coverage')} icon={<ShieldCheck className="size-4" aria-hidden />} variant="info">
                <AutoFormGrid minItemWidth={180} maxColumns={3} gap={12}>
                  <SmartCombobox field="ClientTypeId" storeName="clientType" />
                  <TextInput field="PayingClientNumber" />
                  <SmartCombobox field="DiscountPriority" options={priorities} />
                </AutoFormGrid>
                <div className="mt-3 flex flex-col gap-2">
                  <CoverageRow heading={t('siteTab.maintenance')} fields={MAINTENANCE} />
                  <CoverageRow heading={t('siteTab.repair')} fields={REPAIR} />
                </div>
              </FormSection>
            </FormProvider>
          </div>
        )}
      </div>
    </FormSection>
  );
}

function CoverageRow({ heading, fields }: { heading: string; fields: readonly string[] }) {
  return (
    <div className="flex flex-wrap items-center gap-4">
      <span className="min-w-24 text-sm font-semibold">{heading} :</span>
      {fields.map((f) => (
        <Checkbox key={f} field={f} />
      ))}
    </div>
  );
}
