import { SlidersHorizontal } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { useFormField } from '../../kit/form/useFormField';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { FieldsSection } from '../FieldsSection';
import { labelOptions } from './labelOptions';
import { NumericCheckbox } from './NumericCheckbox';
import { rememberPlanningChoice } from './planningDefaults';
import { useCampaignLock } from './useCampaignLock';
import type { PlanningLinks } from './usePlanningLinks';
import { usePlanningTechnicianOptions } from './usePlanningTechnicianOptions';

export const CAMPAIGN_TYPES = ['R', 'T', 'P', 'CN', 'CP'] as const;
export const EDITABLE_CAMPAIGN_TYPES = ['R', 'T'] as const;
export const SORT_ORDERS = ['0', '1', '2', '3', '4'] as const;

function SortOrderSelect() {
  const { t } = useTranslation('planningSheet');
  const bound = useFormField('SortOrderPlanning');
  return (
    <SmartCombobox
      label={bound.label}
      options={SORT_ORDERS.map((o) => ({ value: o, label: t(`sortOrders.${o}`) }))}
      value={bound.value}
      allowClear={false}
      readOnly={bound.disabled}
      readOnlyReason={bound.readOnlyReason}
      isModified={bound.isModified}
      onChange={(v) => {
        if (typeof v !== 'string' || v === '') return;
        bound.onChange(v);
        void rememberPlanningChoice('SortOrderPlanning', v);
      }}
    />
  );
}

const remember = (field: string) => (value: 0 | 1) => void rememberPlanningChoice(field, value);

/** How the campaign plans: type, intervention type, reason, state, period and technicians, order, days. */
export function PlanningParametersSection({ links }: { links: PlanningLinks }) {
  const { t } = useTranslation('planningSheet');
  const { readOnly, reason } = useCampaignLock();
  const onPeriod = useFormField('PeriodPlanning').value === 1;
  const technicians = usePlanningTechnicianOptions(links);
  const types = readOnly ? CAMPAIGN_TYPES : EDITABLE_CAMPAIGN_TYPES;
  const chosen = links.valuesOf('PlanificationTechnicianId');
  return (
    <FieldsSection title={t('sections.parameters')} icon={SlidersHorizontal} variant="secondary">
      <SmartCombobox field="Type" options={types.map((c) => ({ value: c, label: t(`types.${c}`) }))} allowClear={false} />
      <SmartCombobox field="MaintenanceTypePlanning" allowClear={false} getOptions={() => labelOptions('interventionType', (r) => r.Maintenance === true && r.UnderContract === true)} />
      <SmartCombobox field="PlanningReason" getOptions={() => labelOptions('interventionReason')} />
      <SmartCombobox field="PlanningStatus" getOptions={() => labelOptions('appointmentState')} />
      <NumericCheckbox
        field="PeriodPlanning"
        onChanged={(value) => {
          // One technician or several, by the period choice: the chosen ones no longer fit.
          links.setValues('PlanificationTechnicianId', []);
          void rememberPlanningChoice('PeriodPlanning', value);
        }}
      />
      <div />
      <DatePicker field="PlanningStartDate" />
      <DatePicker field="PlanningEndDate" />
      {onPeriod ? (
        <SmartCombobox label={t('parameters.technicians')} options={technicians} multiSelect readOnly={readOnly} readOnlyReason={reason} values={chosen} onValuesChange={(v) => links.setValues('PlanificationTechnicianId', v.map(String))} />
      ) : (
        <SmartCombobox
          label={t('parameters.technician')}
          options={technicians}
          readOnly={readOnly} readOnlyReason={reason}
          value={chosen[0] ?? null}
          onChange={(v) => links.setValue('PlanificationTechnicianId', typeof v === 'string' && v !== '' ? v : null)}
        />
      )}
      <SortOrderSelect />
      <NumericCheckbox field="SaturdayPlanning" onChanged={remember('SaturdayPlanning')} />
      <NumericCheckbox field="SundayPlanning" onChanged={remember('SundayPlanning')} />
      <NumericCheckbox field="PlanningConfirmed" onChanged={remember('PlanningConfirmed')} />
      <NumericCheckbox field="LoadParcDetailsPlanning" onChanged={remember('LoadParcDetailsPlanning')} />
    </FieldsSection>
  );
}
