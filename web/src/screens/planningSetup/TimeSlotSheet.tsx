import { Clock } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { RecordSheet } from '../RecordSheet';
import { FieldsSection } from '../FieldsSection';

/** The part-of-day codes of a time slot, in their order. */
export const DAY_TIMES = [0, 1, 2, 9] as const;

/** A time slot of the planning: its part of the day, label and hours. */
export function TimeSlotSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('timeSlotSheet');
  const options = DAY_TIMES.map((d) => ({ value: d, label: t(`dayTime.${d}`) }));
  return (
    <RecordSheet endpoint="timeSlot" entityId={entityId} namespace="timeSlotSheet" titleField="Label">
      <FormProvider storeName="timeSlot" itemId={entityId}>
        <div className="mx-auto w-full max-w-2xl p-4" data-time-slot-sheet>
          <FieldsSection title={t('sections.timeSlot')} icon={Clock} variant="primary">
            <SmartCombobox field="DayTime" options={options} allowClear={false} />
            <TextInput field="Label" />
            <TextInput field="StartHour" type="time" />
            <TextInput field="EndHour" type="time" />
          </FieldsSection>
        </div>
      </FormProvider>
    </RecordSheet>
  );
}
