import { Banknote, CalendarDays, FileText, IdCard, NotebookPen, Receipt, Settings2, Wrench } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { ClientCombobox } from '../../kit/search/ClientCombobox';
import { ContractStatusBadge } from '../../kit/search/ContractStatusBadge';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { useCollapsibleSections } from '../../modules/sites/hooks/useCollapsibleSections';
import { contractTypeOptionRenderer } from './contractCells';
import { useContractInvoicingOptions } from './useContractInvoicingOptions';

const KEYS = ['identification', 'dates', 'amounts', 'invoicing', 'maintenance', 'options', 'notes'] as const;
const icon = (Icon: typeof FileText) => <Icon className="size-4" aria-hidden />;

/** The side panel of a contracts table: every field of the selected contract, in seven sections. */
export function ContractDrawerContent({ contractId }: { contractId: string }) {
  const { t } = useTranslation('clientSheet');
  const { t: tc } = useTranslation('contractSheet');
  const contract = useStoreItem(getStoreByName('contract'), contractId);
  const invoicing = useContractInvoicingOptions();
  const sections = useCollapsibleSections(KEYS, false);
  const collapse = (key: string) => ({ isCollapsible: true, isCollapsed: sections.isCollapsed(key), onToggleCollapse: () => sections.toggle(key) });
  return (
    <div className="flex flex-col gap-3 p-2" data-contract-drawer={contractId}>
      <FormProvider storeName="contract" itemId={contractId}>
        <FormSection title={t('contracts.identification')} icon={icon(IdCard)} variant="info" {...collapse('identification')}>
          {contract && (
            <div className="mb-2 flex items-center gap-2 text-sm">
              <span className="opacity-70">{tc('status.label')}</span>
              <ContractStatusBadge contract={contract} size="md" />
            </div>
          )}
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <TextInput field="ContractNumber" />
            <SmartCombobox field="ContractTypeId" storeName="contractType" renderOption={contractTypeOptionRenderer} />
            <AgencyCombobox field="AgencyId" />
            <ClientCombobox field="PayingClientId" />
            <Checkbox field="Active" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('contracts.dates')} icon={icon(CalendarDays)} variant="accent" {...collapse('dates')}>
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <DatePicker field="SubscriptionDate" />
            <DatePicker field="Deadline" />
            <DatePicker field="PropositionDate" />
            <DatePicker field="LastInterventionDate" />
            <DatePicker field="CancellationDate" />
            <SmartCombobox field="CancellationReasonId" storeName="cancellationReason" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('contracts.amounts')} icon={icon(Banknote)} variant="success" {...collapse('amounts')}>
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <NumberInput field="AmountWithoutTax" suffix="€" decimals={2} />
            <NumberInput field="AmountVat" suffix="€" decimals={2} />
            <NumberInput field="AmountIncludingTax" suffix="€" decimals={2} />
            <NumberInput field="ContractRateCostPrice" suffix="€" decimals={2} />
            <SmartCombobox field="VatId" storeName="vat" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('contracts.invoicingSection')} icon={icon(Receipt)} variant="warning" {...collapse('invoicing')}>
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <SmartCombobox field="Invoicing" options={invoicing} span={2} />
            <SmartCombobox field="PaymentMethodId" storeName="paymentMethod" span={2} />
            <NumberInput field="PaymentDay" />
            <DatePicker field="NextInvoiceDate" />
            <NumberInput field="InvoiceNumber" span={2} />
            <SmartCombobox field="ContractGroupId" storeName="contractGroup" span={2} />
            <SmartCombobox field="ContractProposedTypeId" storeName="contractType" renderOption={contractTypeOptionRenderer} span={2} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('contracts.maintenance')} icon={icon(Wrench)} variant="primary" {...collapse('maintenance')}>
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <DatePicker field="NextMaintenance" />
            <DatePicker field="LastMaintenance" />
            <DatePicker field="MaintenancePlanningDate" span={2} />
            <NumberInput field="VisitNumber" />
            <NumberInput field="TotalVisitNumber" />
            <TextInput field="MaintenanceDeviceDuration" span={2} />
            <Checkbox field="MaintenanceDone" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('contracts.options')} icon={icon(Settings2)} variant="secondary" {...collapse('options')}>
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <NumberInput field="SortingDevice" />
            <NumberInput field="AbsenceCount" />
            <Checkbox field="PrintedProposal" span={2} />
            <Checkbox field="PrintedRenewal" span={2} />
            <Checkbox field="InvoiceIfMaintenance" span={2} />
            <Checkbox field="InvoicedMaintenance" span={2} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('contracts.notes')} icon={icon(NotebookPen)} variant="neutral" {...collapse('notes')}>
          <AutoFormGrid minItemWidth={140} maxColumns={1} gap={12}>
            <TextInput field="Information" expandable />
            <TextInput field="Instruction" expandable />
          </AutoFormGrid>
        </FormSection>
      </FormProvider>
    </div>
  );
}
