// The field sections of an intervention type's general and documents tabs.
import { BookOpen, ClipboardCheck, FileText, Layers, MessageCircle, Receipt, RotateCcw, Wrench } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormField } from '../../kit/form/useFormField';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { FormSection } from '../../kit/sheet/FormSection';
import { CostTypeAccountsGrid, PRODUCT_ACCOUNT_TEXTS, PRODUCT_COST_TYPES } from '../accounts/CostTypeAccountsGrid';
import { FieldsSection } from '../FieldsSection';
import { CodeSelect } from './CodeSelect';

export const WORK_ORDER_FORMATS = [0, 1, 2, 3, 4] as const;
export const CUSTOM_WORK_ORDER_FORMAT = 4;
export const REPORT_FORMATS = [0, 1, 2] as const;
export const CUSTOM_REPORT_FORMAT = 2;

const checkboxes = (fields: readonly string[]) => fields.map((f) => <Checkbox key={f} field={f} />);

export function InterventionTypeClassificationSection() {
  const { t } = useTranslation('interventionTypeSheet');
  const contractTypes = [
    { value: null, label: t('contractTypes.both') },
    { value: 'P', label: t('contractTypes.P') },
    { value: 'C', label: t('contractTypes.C') },
  ];
  return (
    <FieldsSection title={t('sections.classification')} icon={Layers} variant="secondary" minItemWidth={160}>
      {checkboxes(['Maintenance', 'Intermediary', 'UnderContract'])}
      <CodeSelect field="ContractType" options={contractTypes} />
      <Checkbox field="ConstructionSite" />
    </FieldsSection>
  );
}

export function InterventionTypeRequiredAppointmentSection() {
  const { t } = useTranslation('interventionTypeSheet');
  return (
    <FieldsSection title={t('sections.requiredAppointment')} icon={ClipboardCheck} variant="info" minItemWidth={160}>
      {checkboxes(['QuotationRequired', 'ReasonRequired', 'CommentRequired', 'DeviceRequired', 'HourRequired', 'DurationRequired', 'AppointmentStateRequired', 'MeasurementRequired'])}
    </FieldsSection>
  );
}

export function InterventionTypeRequiredInterventionSection() {
  const { t } = useTranslation('interventionTypeSheet');
  return (
    <FieldsSection title={t('sections.requiredIntervention')} icon={Wrench} variant="accent" minItemWidth={160}>
      {checkboxes(['AllCheckRequired', 'CheckRequired', 'ReportRequired', 'ArrivalDepartueRequired', 'TimeSpentRequired', 'TechnicianRequired', 'SalespersonRequired', 'AutomaticArchiving'])}
    </FieldsSection>
  );
}

export function InterventionTypeBillingSection() {
  const { t } = useTranslation('interventionTypeSheet');
  return (
    <FieldsSection title={t('sections.billing')} icon={Receipt} variant="success" minItemWidth={160}>
      {checkboxes(['InvoicePiece', 'InvoiceLabour', 'InvoiceTravel', 'NotChargeablepayingClient'])}
    </FieldsSection>
  );
}

export function InterventionTypeReturnsSection() {
  const { t } = useTranslation('interventionTypeSheet');
  return (
    <FieldsSection title={t('sections.returns')} icon={RotateCcw} variant="warning" minItemWidth={160}>
      <Checkbox field="ReturnTracking" />
      <SmartCombobox field="ReturnInterventionTypeId" storeName="interventionType" allowClear />
      <NumberInput field="ReturnTime" />
    </FieldsSection>
  );
}

export function InterventionTypeWorkOrderSection() {
  const { t } = useTranslation('interventionTypeSheet');
  // The custom format's name only matters, and only shows, while the custom format is chosen;
  // it is kept when another format is chosen.
  const custom = useFormField('WorkOrderFormat').value === CUSTOM_WORK_ORDER_FORMAT;
  return (
    <FieldsSection title={t('sections.workOrder')} icon={FileText} variant="primary" minItemWidth={160}>
      <TextInput field="WorkOrderTitle" span={2} />
      {checkboxes(['NoWorkOrder', 'UnquantifiedWorkOrder', 'WorkOrderWithTotal', 'WorkOrderNotInHistory'])}
      <CodeSelect field="WorkOrderFormat" options={WORK_ORDER_FORMATS.map((f) => ({ value: f, label: t(`workOrderFormats.${f}`) }))} />
      {custom ? <TextInput field="WorkOrderPersonalizedFormat" /> : <div />}
    </FieldsSection>
  );
}

export function InterventionTypeReportCommunicationSection() {
  const { t } = useTranslation('interventionTypeSheet');
  const custom = useFormField('InterventionReportFormat').value === CUSTOM_REPORT_FORMAT;
  return (
    <FieldsSection title={t('sections.reportCommunication')} icon={MessageCircle} variant="secondary" minItemWidth={160}>
      <CodeSelect field="InterventionReportFormat" options={REPORT_FORMATS.map((f) => ({ value: f, label: t(`reportFormats.${f}`) }))} />
      {custom ? <TextInput field="InterventionReportPersonalizedFormat" /> : <div />}
      {checkboxes(['SendMessage', 'SendSatisfactionSurvey', 'AppointmentSendOnApp', 'Extranet'])}
      <TextInput field="PlatformType" />
    </FieldsSection>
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
