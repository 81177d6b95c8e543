import { CalendarX } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { DatePicker } from '../../kit/dates/DatePicker';
import { formatInterfaceDate } from '../../kit/dates/formatInterfaceDate';
import { TextArea } from '../../kit/fields/TextArea';
import { FormProvider } from '../../kit/form/FormProvider';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { textOf } from '../technicians/textOf';
import { FieldsSection } from '../FieldsSection';
import { TechnicianUnavailabilityRecurrenceSection } from './TechnicianUnavailabilityRecurrenceSection';

/** A technician's unavailability; while it is new, a series of copies can follow it. */
export function TechnicianUnavailabilitySheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('technicianUnavailabilitySheet');
  const store = getStoreByName('technicianUnavailability')!;
  const sheet = useSheet({ endpoint: 'technicianUnavailability', id: entityId });
  // Read on every change of the record, so that the series goes once it is saved.
  useStoreItem(store, entityId);
  const isNew = store.isItemCreated(entityId);
  return (
    <EntitySheet
      endpoint="technicianUnavailability"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={formatInterfaceDate(textOf(sheet.item.StartDatetime)) || t('banner.new')}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <FormProvider storeName="technicianUnavailability" itemId={entityId}>
        <div className="mx-auto flex w-full max-w-3xl flex-col gap-4 p-4" data-unavailability-sheet>
          <FieldsSection title={t('sections.unavailability')} icon={CalendarX} variant="primary" minItemWidth={200}>
            <TechnicianCombobox field="TechnicianId" />
            <SmartCombobox field="UnavailabilityReasonId" storeName="unavailabilityReason" />
            <SmartCombobox field="TimeSlotId" storeName="timeSlot" />
            <div />
            <DatePicker field="StartDatetime" withTime />
            <DatePicker field="EndDatetime" withTime />
            <TextArea field="Comment" rows={5} span={2} />
          </FieldsSection>
          {isNew && <TechnicianUnavailabilityRecurrenceSection unavailabilityId={entityId} />}
        </div>
      </FormProvider>
    </EntitySheet>
  );
}
