import { Calculator, Sparkles } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { computePlanning } from './planningActions';

/** What the server computed for the campaign, and the computation while it is new. */
export function PlanningGenerationSection() {
  const { t } = useTranslation('planningSheet');
  const readOnly = useSheetReadOnly();
  const actions = readOnly ? [] : [{ icon: <Calculator className="size-4" aria-hidden />, label: t('actions.compute'), title: t('actions.compute'), onClick: () => computePlanning() }];
  return (
    <FormSection title={t('sections.generation')} icon={<Sparkles className="size-4" aria-hidden />} variant="success" actions={actions}>
      <AutoFormGrid minItemWidth={160} maxColumns={3} gap={12}>
        <NumberInput field="TotalAppointmentSelection" />
        <NumberInput field="GeneratedAppointmentsCount" />
        <TextInput field="MaintenanceDurationSelection" />
      </AutoFormGrid>
      {!readOnly && <p className="mt-2 text-xs opacity-70">{t('generation.hint')}</p>}
    </FormSection>
  );
}
