import { Filter } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { useFormField } from '../../kit/form/useFormField';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { FieldsSection } from '../FieldsSection';
import { labelOptions } from './labelOptions';
import { NumericCheckbox } from './NumericCheckbox';
import { useCampaignLock } from './useCampaignLock';
import type { PlanningLinks } from './usePlanningLinks';

const first = (values: string[]) => values[0] ?? null;
const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

/** What the campaign selects: period, agency, residence, areas, technician, contract types and group, analytic. */
export function PlanningCriteriaSection({ links }: { links: PlanningLinks }) {
  const { t } = useTranslation('planningSheet');
  const { readOnly, reason } = useCampaignLock();
  const agency = useFormField('AgencyId').value;
  const analyticConditions = typeof agency === 'string' && agency !== '' ? [{ Rule: { AgencyId: agency } }] : null;
  return (
    <FieldsSection title={t('sections.criteria')} icon={Filter} variant="primary">
      <DatePicker field="StartDateSelection" />
      <DatePicker field="EndDateSelection" />
      <AgencyCombobox field="AgencyId" allowClear={false} />
      <NumericCheckbox field="ContractRuleSelection" />
      <SmartCombobox label={t('criteria.residence')} storeName="residence" labelField="Name" readOnly={readOnly} readOnlyReason={reason} value={first(links.valuesOf('ResidenceId'))} onChange={(v) => links.setValue('ResidenceId', idOf(v))} />
      <SmartCombobox label={t('criteria.areas')} storeName="geographicalArea" multiSelect readOnly={readOnly} readOnlyReason={reason} values={links.valuesOf('GeographicalAreaId')} onValuesChange={(v) => links.setValues('GeographicalAreaId', v.map(String))} />
      <TechnicianCombobox label={t('criteria.technician')} readOnly={readOnly} readOnlyReason={reason} value={first(links.valuesOf('TechnicianId'))} onChange={(v) => links.setValue('TechnicianId', idOf(v))} />
      <SmartCombobox label={t('criteria.contractTypes')} storeName="contractType" multiSelect readOnly={readOnly} readOnlyReason={reason} values={links.valuesOf('ContractTypeId')} onValuesChange={(v) => links.setValues('ContractTypeId', v.map(String))} />
      <SmartCombobox field="GroupSelection" getOptions={() => labelOptions('contractGroup')} />
      <SmartCombobox
        label={t('criteria.analytic')}
        storeName="analytic"
        labelField="Code"
        queryConditions={analyticConditions}
        readOnly={readOnly}
        readOnlyReason={reason}
        value={first(links.valuesOf('AnalyticId'))}
        onChange={(v) => links.setValue('AnalyticId', idOf(v))}
      />
    </FieldsSection>
  );
}
