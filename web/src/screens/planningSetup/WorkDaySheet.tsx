import { CalendarDays, UtensilsCrossed } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { RecordSheet } from '../RecordSheet';
import { FieldsSection } from '../FieldsSection';
import { WorkDayBreaksSection } from './WorkDayBreaksSection';

/** A technician's work day: hours, lunch break and the other breaks. */
export function WorkDaySheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('workDaySheet');
  return (
    <RecordSheet endpoint="workDay" entityId={entityId} namespace="workDaySheet" titleField="Date">
      <FormProvider storeName="workDay" itemId={entityId}>
        <div className="p-4" data-work-day-sheet>
          <SectionGrid columns={6} spans={[3, 3, 6]} gap={16}>
            <FieldsSection title={t('sections.day')} icon={CalendarDays} variant="primary">
              <DatePicker field="Date" />
              <TechnicianCombobox field="TechnicianId" />
              <TextInput field="StartDayTime" type="time" />
              <Checkbox field="DepartureFromOffice" />
              <TextInput field="EndDayTime" type="time" />
              <Checkbox field="BackToOffice" />
            </FieldsSection>
            <FieldsSection title={t('sections.lunch')} icon={UtensilsCrossed} variant="secondary">
              <TextInput field="StartLunchTime" type="time" />
              <TextInput field="EndLunchTime" type="time" />
            </FieldsSection>
            <WorkDayBreaksSection workDayId={entityId} />
          </SectionGrid>
        </div>
      </FormProvider>
    </RecordSheet>
  );
}
