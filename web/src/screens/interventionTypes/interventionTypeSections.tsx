// The field sections of an intervention type's general and documents tabs.
import { BookOpen, ClipboardCheck, FileText, Layers, MessageCircle, Receipt, RotateCcw, Wrench } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormField } from '../../kit/form/useFormField';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { CostTypeAccountsGrid, PRODUCT_ACCOUNT_TEXTS, PRODUCT_COST_TYPES } from '../accounts/CostTypeAccountsGrid';
import { CodeSelect } from './CodeSelect';

export const WORK_ORDER_FORMATS = [0, 1, 2, 3, 4] as const;
export const CUSTOM_WORK_ORDER_FORMAT = 4;
export const REPORT_FORMATS = [0, 1, 2] as const;
export const CUSTOM_REPORT_FORMAT = 2;

function Section({ title, icon, variant, children }: { title: string; icon: ReactNode; variant: string; children: ReactNode }) {
  return (
    <FormSection title={title} icon={icon} variant={variant}>
      <AutoFormGrid minItemWidth={160} maxColumns={2} gap={12}>
        {children}
      </AutoFormGrid>
    </FormSection>
  );
}

const checkboxes = (fields: readonly string[]) => fields.map((f) => <Checkbox key={f} field={f} />);

export function InterventionTypeClassificationSection() {
  const { t } = useTranslation('interventionTypeSheet');
  const contractTypes = [
    { value: null, label: t('contractTypes.both') },
    { value: 'P', label: t('contractTypes.P') },
    { value: 'C', label: t('contractTypes.C') },
  ];
  return (
    <Section title={t('sections.classification')} icon={<Layers className="size-4" aria-hidden />} variant="secondary">
      {checkboxes(['Maintenance', 'Intermediary', 'UnderContract'])}
      <CodeSelect field="ContractType" options={contractTypes} />
      <Checkbox field="ConstructionSite" />
    </Section>
  );
}

export function InterventionTypeRequiredAppointmentSection() {
  const { t } = useTranslation('interventionTypeSheet');
  return (
    <Section title={t('sections.requiredAppointment')} icon={<ClipboardCheck className="size-4" aria-hidden />} variant="info">
      {checkboxes(['QuotationRequired', 'ReasonRequired', 'CommentRequired', 'DeviceRequired', 'HourRequired', 'DurationRequired', 'AppointmentStateRequired', 'MeasurementRequired'])}
    </Section>
  );
}

export function InterventionTypeRequiredInterventionSection() {
  const { t } = useTranslation('interventionTypeSheet');
  return (
    <Section title={t('sections.requiredIntervention')} icon={<Wrench className="size-4" aria-hidden />} variant="accent">
      {checkboxes(['AllCheckRequired', 'CheckRequired', 'ReportRequired', 'ArrivalDepartueRequired', 'TimeSpentRequired', 'TechnicianRequired', 'SalespersonRequired', 'AutomaticArchiving'])}
    </Section>
  );
}

export function InterventionTypeBillingSection() {
  const { t } = useTranslation('interventionTypeSheet');
  return (
    <Section title={t('sections.billing')} icon={<Receipt className="size-4" aria-hidden />} variant="success">
      {checkboxes(['InvoicePiece', 'InvoiceLabour', 'InvoiceTravel', 'NotChargeablepayingClient'])}
    </Section>
  );
}

export function InterventionTypeReturnsSection() {
  const { t } = useTranslation('interventionTypeSheet');
  return (
    <Section title={t('sections.returns')} icon={<RotateCcw className="size-4" aria-hidden />} variant="warning">
      <Checkbox field="ReturnTracking" />
      <SmartCombobox field="ReturnInterventionTypeId" storeName="interventionType" allowClear />
      <NumberInput field="ReturnTime" />
    </Section>
  );
}

export function InterventionTypeWorkOrderSection() {
  const { t } = useTranslation('interventionTypeSheet');
  // The custom format's name only matters, and only shows, while the custom format is chosen;
  // it is kept when another format is chosen.
  const custom = useFormField('WorkOrderFormat').value === CUSTOM_WORK_ORDER_FORMAT;
  return (
    <Section title={t('sections.workOrder')} icon={<FileText className="size-4" aria-hidden />} variant="primary">
      <TextInput field="WorkOrderTitle" span={2} />
      {checkboxes(['NoWorkOrder', 'UnquantifiedWorkOrder', 'WorkOrderWithTotal', 'WorkOrderNotInHistory'])}
      <CodeSelect field="WorkOrderFormat" options={WORK_ORDER_FORMATS.map((f) => ({ value: f, label: t(`workOrderFormats.${f}`) }))} />
      {custom ? <TextInput field="WorkOrderPersonalizedFormat" /> : <div />}
    </Section>
  );
}

export function InterventionTypeReportCommunicationSection() {
  const { t } = useTranslation('interventionTypeSheet');
  const custom = useFormField('InterventionReportFormat').value === CUSTOM_REPORT_FORMAT;
  return (
    <Section title={t('sections.reportCommunication')} icon={<MessageCircle className="size-4" aria-hidden />} variant="secondary">
      <CodeSelect field="InterventionReportFormat" options={REPORT_FORMATS.map((f) => ({ value: f, label: t(`reportFormats.${f}`) }))} />
      {custom ? <TextInput field="InterventionReportPersonalizedFormat" /> : <div />}
      {checkboxes(['SendMessage', 'SendSatisfactionSurvey', 'AppointmentSendOnApp', 'Extranet'])}
      <TextInput field="PlatformType" />
    </Section>
  );
}

export function InterventionTypeAccountingAccountsSection({ typeId }: { typeId: string }) {
  const { t } = useTranslation('interventionTypeSheet');
  return (
    <FormSection title={t('sections.productAccounts')} icon={<BookOpen className="size-4" aria-hidden />} variant="accent">
      <CostTypeAccountsGrid ownerField="InterventionTypeId" ownerId={typeId} costTypes={PRODUCT_COST_TYPES} trimOn="commit" analyticRow namespace="interventionTypeSheet" texts={PRODUCT_ACCOUNT_TEXTS} />
    </FormSection>
  );
}
