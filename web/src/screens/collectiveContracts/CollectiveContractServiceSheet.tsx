import { CalendarRange, ClipboardList, Euro, Gauge, Info, ListOrdered } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useFilteredStoreByFields } from '../../data/hooks/useFilteredStoreByFields';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { ArticleCombobox } from '../../kit/search/ArticleCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { CollectiveContractDeadlinesTable } from './CollectiveContractDeadlinesTable';
import { idText, NS, store, text } from './collectiveShared';

const icon = (Icon: typeof Info) => <Icon className="size-4" aria-hidden />;

/** Residences paid by the contract's client; all of them when the contract has none. */
export function residenceConditions(contractId: string | null): unknown[] | null {
  const clientId = contractId ? idText(store('collectiveContract').getById(contractId)?.ClientId) : null;
  return clientId ? [{ Rule: { PayingClientId: clientId } }] : null;
}

function ServiceSections({ contractId }: { contractId: string | null }) {
  const { t } = useTranslation(NS);
  const units = useMemo<DropdownOption[]>(
    () => [
      { value: 'L', label: t('options.serviceUnit.accomodations') },
      { value: 'U', label: t('options.serviceUnit.workUnits') },
    ],
    [t],
  );
  return (
    <SectionGrid columns={2} spans={[1, 1, 1, 1]}>
      <FormSection title={t('sections.serviceIdentity')} icon={icon(ClipboardList)} variant="primary" className="h-full">
        <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
          <ArticleCombobox field="ArticleId" />
          <TextInput field="Reference" />
          <SmartCombobox field="ResidenceId" storeName="residence" labelField="Name" queryConditions={residenceConditions(contractId)} />
          <SmartCombobox field="ManagementUnitId" storeName="managementUnit" />
          <TextArea field="ServiceName" rows={4} span={2} rowSpan={2} />
          <NumberInput field="Order" />
          <Checkbox field="ShowSubTotal" />
          <SmartCombobox field="Unit" options={units} />
          <NumberInput field="Quantity" />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.servicePricing')} icon={icon(Euro)} variant="info" className="h-full">
        <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
          <NumberInput field="InitialPrice" decimals={4} />
          <NumberInput field="AnnualPrice" decimals={2} suffix="€" />
          <NumberInput field="TotalAmount" decimals={2} suffix="€" />
          <SmartCombobox field="VatId" storeName="vat" allowClear={false} />
          <NumberInput field="CommissioningDiscount" suffix="%" />
          <NumberInput field="CommissioningDiscountDuration" suffix={t('suffix.months')} />
          <Checkbox field="InvoiceTopayingClient" />
          <SmartCombobox field="AnalyticId" storeName="analytic" />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.servicePeriod')} icon={icon(CalendarRange)} variant="info" className="h-full">
        <AutoFormGrid minItemWidth={120} maxColumns={3} gap={12}>
          <DatePicker field="StartDate" />
          <NumberInput field="Duration" suffix={t('suffix.months')} />
          <DatePicker field="EndDate" />
          <NumberInput field="Periodicity" suffix={t('suffix.months')} />
          <DatePicker field="InitialIndex" />
          <Checkbox field="NoReview" />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.servicePlanned')} icon={icon(Gauge)} variant="info" className="h-full">
        <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
          <NumberInput field="PlannedMaintenanceHour" suffix={t('suffix.hoursPerYear')} />
          <NumberInput field="PlannedRepairHour" suffix={t('suffix.hoursPerYear')} />
          <NumberInput field="MaintenancePercentage" suffix="%" />
          <NumberInput field="RepairPercentage" suffix="%" />
        </AutoFormGrid>
      </FormSection>
    </SectionGrid>
  );
}

/** One service of a collective contract: its fields and its invoicing schedule. */
export function CollectiveContractServiceSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation(NS);
  const sheet = useSheet({ endpoint: 'collectiveContractService', id: entityId, relations: [] });
  const service = sheet.item;
  const contractId = idText(service.CollectiveContractId);
  const contract = useStoreItem(store('collectiveContract'), contractId);
  // The article freeze follows the service's deadlines.
  const conditions = useMemo(() => [{ field: 'CollectiveContractServiceId', value: entityId }], [entityId]);
  useFilteredStoreByFields(store('collectiveContractDeadline'), conditions);
  const hasId = Boolean(idText(service.Id));
  const tabs = useMemo<SheetTabDef[]>(
    () => [
      {
        id: 'information',
        label: t('tabs.information'),
        icon: Info,
        layout: 'scroll',
        render: () => (
          <FormProvider storeName="collectiveContractService" itemId={entityId}>
            <ServiceSections contractId={contractId} />
          </FormProvider>
        ),
      },
      {
        id: 'schedule',
        label: t('tabs.schedule'),
        icon: ListOrdered,
        layout: 'fill',
        keepMounted: true,
        render: () => (hasId ? <ScheduleTab serviceId={entityId} /> : null),
      },
    ],
    [t, entityId, contractId, hasId],
  );
  return (
    <EntitySheet
      endpoint="collectiveContractService"
      entityId={entityId}
      entityType={t('serviceSheet.entityType')}
      title={text(service.ServiceName) || t('serviceSheet.new')}
      subtitle={text(contract?.CollectiveContractNumber)}
      tabs={tabs}
      defaultTab="information"
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}

function ScheduleTab({ serviceId }: { serviceId: string }) {
  const service = useStoreItem(store('collectiveContractService'), serviceId);
  if (!service) return null;
  return <CollectiveContractDeadlinesTable service={service} />;
}
