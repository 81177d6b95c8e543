import { Activity, BadgeCheck, Clock, FileText, Lightbulb, Printer, Receipt, Smartphone, Smile, Trash2, Wallet } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormContext } from '../../kit/form/useFormContext';
import { DeviceCombobox } from '../../kit/search/DeviceCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { useAppointment, useAppointmentSite } from './useAppointmentRecords';
import { openAdvicesDialog } from './openAppointmentDialogs';
import * as coreOps from '../../modules/appointments/coreOps';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);
const rule = (field: string, value: string) => ({ Rule: { [field]: value } });

function StateSection({ appointment }: { appointment: EntityRecord }) {
  const { t } = useTranslation('appointmentSheet');
  const form = useFormContext();
  const { siteId } = useAppointmentSite(appointment);
  const contractId = textOf(appointment.ContractId);
  const underContract = appointment.UnderContract === true;
  const deviceConditions = useMemo(() => {
    if (!siteId) return null;
    const out: unknown[] = [rule('SiteId', siteId), rule('Obsolete', 'false')];
    if (underContract && contractId) out.push(rule('ContractId', contractId));
    return out;
  }, [siteId, underContract, contractId]);
  const id = textOf(appointment.Id);
  const actions = form?.isReadOnly || !id ? [] : [{ icon: <Lightbulb />, title: t('device.advices'), label: t('device.advices'), onClick: () => openAdvicesDialog(id) }];
  const select = t('placeholders.select');
  return (
    <FormSection title={t('sections.state')} icon={<Activity />} actions={actions}>
      <AutoFormGrid minItemWidth={150} maxColumns={4} gap={12}>
        <DeviceCombobox field="DeviceId" queryConditions={deviceConditions} placeholder={select} span={2} />
        <SmartCombobox field="AppointmentStateId" storeName="appointmentState" placeholder={select} />
        <Checkbox field="Pending" />
        <SmartCombobox field="LastPassageTimeSlotId" storeName="timeSlot" placeholder={select} />
        <Checkbox field="ClientAbsent" />
        <Checkbox field="NotCompleted" />
        <Checkbox field="Refusal" />
        <Checkbox field="Inaccessible" />
        <TextInput field="NonDeliveryNoticeNumber" />
        <DatePicker field="LastInterventionAlreadyAbsentDate" />
        <DatePicker field="LastPassageDate" />
      </AutoFormGrid>
    </FormSection>
  );
}

function TimesSection({ appointment }: { appointment: EntityRecord }) {
  const { t } = useTranslation('appointmentSheet');
  const over = coreOps.spentTimeOverDuration(textOf(appointment.SpentTime), textOf(appointment.Duration));
  return (
    <FormSection title={t('sections.times')} icon={<Clock />}>
      <AutoFormGrid minItemWidth={120} maxColumns={3} gap={12}>
        <TextInput field="ArrivalHour" type="time" />
        <TextInput field="DepartureHour" type="time" />
        <NumberInput field="TravelDistance" suffix="km" />
        <div className={over ? 'text-error [&_input]:text-error' : ''} data-spent-over={over || undefined}>
          <TextInput field="SpentTime" type="time" />
          {over && <p className="mt-1 text-xs text-error">{t('times.spentOverDuration')}</p>}
        </div>
        <TextInput field="TravelTime" type="time" />
        <TextInput field="SearchTime" type="time" />
      </AutoFormGrid>
    </FormSection>
  );
}

function CostsSection() {
  const { t } = useTranslation('appointmentSheet');
  const choices = (field: string, keys: [string, string]) => [
    { value: 0, label: '' },
    { value: 1, label: t(`costs.${field}.${keys[0]}`) },
    { value: 2, label: t(`costs.${field}.${keys[1]}`) },
  ];
  return (
    <FormSection title={t('sections.costs')} icon={<Wallet />} className="h-full">
      <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
        <SmartCombobox field="TravelType" options={choices('travel', ['toll', 'transport'])} allowClear={false} />
        <NumberInput field="TravelCost" decimals={2} suffix="€" />
        <SmartCombobox field="MealType" options={choices('meal', ['basket', 'meal'])} allowClear={false} />
        <NumberInput field="MealCost" decimals={2} suffix="€" />
        <SmartCombobox field="AccomodationType" options={choices('accomodation', ['hotel', 'night'])} allowClear={false} />
        <NumberInput field="AccomodationCost" decimals={2} suffix="€" />
        <TextInput field="OtherServiceLabel" />
        <NumberInput field="OtherServiceCost" decimals={2} suffix="€" />
      </AutoFormGrid>
    </FormSection>
  );
}

function SurveySection({ appointmentId, appointment }: { appointmentId: string; appointment: EntityRecord }) {
  const { t } = useTranslation('appointmentSheet');
  const answers = useFilteredStore(getStoreByName('satisfactionSurveyAnswer'), 'AppointmentId', appointmentId);
  const questions = getStoreByName('satisfactionSurveyQuestion');
  if (appointment.SatisfactionSurveySent !== true) return null;
  const answered = appointment.SatisfactionSurveyAnswered === true;
  return (
    <FormSection
      title={t('sections.survey')}
      icon={<Smile />}
      headerContent={
        <span className="flex gap-1">
          <span className="badge badge-info badge-sm">{t('survey.sent')}</span>
          {answered && <span className="badge badge-success badge-sm">{t('survey.answered')}</span>}
        </span>
      }
    >
      {answered ? (
        <table className="table table-xs" data-survey-answers>
          <tbody>
            {answers.map((a) => {
              const question = questions?.getById(String(a.SatisfactionSurveyQuestionId ?? ''));
              return (
                <tr key={String(a.Id)}>
                  <td>{textOf(question?.Label) ?? String(a.SatisfactionSurveyQuestionId ?? '')}</td>
                  <td className="text-right font-bold">{String(a.AnswerValue ?? '')}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      ) : (
        <p className="text-sm text-base-content/60">{t('survey.noAnswer')}</p>
      )}
    </FormSection>
  );
}

/** "Retour intervention": what the technician reported, the times and costs, and the record's later life. */
export function AppointmentFeedbackTab({ appointmentId }: { appointmentId: string }) {
  const { t } = useTranslation('appointmentSheet');
  const appointment = useAppointment(appointmentId);
  const surveyShown = appointment.SatisfactionSurveySent === true;
  const sections = [
    <StateSection key="state" appointment={appointment} />,
    <FormSection key="report" title={t('sections.report')} icon={<FileText />}>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
        <TextArea field="Report" rows={6} />
        <TextArea field="InternalNote" rows={6} />
      </div>
    </FormSection>,
    <TimesSection key="times" appointment={appointment} />,
    <CostsSection key="costs" />,
    <FormSection key="waste" title={t('sections.waste')} icon={<Trash2 />}>
      <AutoFormGrid minItemWidth={150} maxColumns={3} gap={12}>
        <SmartCombobox field="WasteReceiverId" storeName="wasteReceiver" placeholder={t('placeholders.select')} />
        <SmartCombobox field="WasteTypeId" storeName="wasteType" placeholder={t('placeholders.select')} />
        <TextInput field="WasteParcelNumber" />
      </AutoFormGrid>
    </FormSection>,
    ...(surveyShown ? [<SurveySection key="survey" appointmentId={appointmentId} appointment={appointment} />] : []),
    <FormSection key="validation" title={t('sections.validation')} icon={<BadgeCheck />}>
      <AutoFormGrid minItemWidth={150} maxColumns={3} gap={12}>
        <Checkbox field="Validated" />
        <TextInput field="Signatory" />
        <TextInput field="SignatoryCapacity" />
      </AutoFormGrid>
    </FormSection>,
    <FormSection key="invoicing" title={t('sections.invoicing')} icon={<Receipt />}>
      <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
        <SmartCombobox field="ClientInvoiceId" storeName="invoice" searchFields={['InvoiceNumber']} placeholder={t('placeholders.select')} />
        <SmartCombobox field="WorkOrderInvoiceId" storeName="invoice" searchFields={['InvoiceNumber']} placeholder={t('placeholders.select')} />
        <Checkbox field="Paid" />
        <Checkbox field="ClientInvoicing" />
      </AutoFormGrid>
    </FormSection>,
    <FormSection key="print" title={t('sections.print')} icon={<Printer />}>
      <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
        <Checkbox field="Printed" />
        <Checkbox field="VisitNoticePrinted" />
        <Checkbox field="MaintenanceCertificatePrinted" />
        <Checkbox field="Archived" />
      </AutoFormGrid>
    </FormSection>,
    <FormSection key="platforms" title={t('sections.platforms')} icon={<Smartphone />}>
      <AutoFormGrid minItemWidth={150} maxColumns={3} gap={12}>
        <Checkbox field="ExportedToApp" />
        <Checkbox field="FeedbackFromApp" />
        <TextInput field="WorkOrderSignatureOnAppTime" />
        <Checkbox field="SentToCitron" />
        <Checkbox field="SentToSopraSteria" />
        <NumberInput field="SentToIntent" />
        <Checkbox field="PlatformStatusChanged" />
      </AutoFormGrid>
    </FormSection>,
  ];
  // The survey spans both columns.
  const spans = sections.map((s) => (s.key === 'survey' ? 2 : 1));
  return (
    <div className="p-3" data-appointment-feedback>
      <SectionGrid columns={2} gap={12} spans={spans}>
        {sections}
      </SectionGrid>
    </div>
  );
}
