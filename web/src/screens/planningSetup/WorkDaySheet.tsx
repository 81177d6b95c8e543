import { CalendarDays, UtensilsCrossed } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { RecordSheet } from '../RecordSheet';
import { WorkDayBreaksSection } from './WorkDayBreaksSection';

/** A technician's work day: hours, lunch break and the other breaks. */
export function WorkDaySheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('workDaySheet');
  return (
    <RecordSheet endpoint="workDay" entityId={entityId} namespace="workDaySheet" titleField="Date">
      <FormProvider storeName="workDay" itemId={entityId}>
        <div className="p-4" data-work-day-sheet>
          <SectionGrid columns={6} spans={[3, 3, 6]} gap={16}>
            <FormSection title={t('sections.day')} icon={<CalendarDays className="size-4" aria-hidden />} variant="primary">
              <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
                <DatePicker field="Date" />
                <TechnicianCombobox field="TechnicianId" />
                <TextInput field="StartDayTime" type="time" />
                <Checkbox field="DepartureFromOffice" />
                <TextInput field="EndDayTime" type="time" />
                <Checkbox field="BackToOffice" />
              </AutoFormGrid>
            </FormSection>
            <FormSection title={t('sections.lunch')} icon={<UtensilsCrossed className="size-4" aria-hidden />} variant="secondary">
              <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
                <TextInput field="StartLunchTime" type="time" />
                <TextInput field="EndLunchTime" type="time" />
              </AutoFormGrid>
            </FormSection>
            <WorkDayBreaksSection workDayId={entityId} />
          </SectionGrid>
        </div>
      </FormProvider>
    </RecordSheet>
  );
}
