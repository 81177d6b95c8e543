import { TriangleAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { RecordSheet } from '../RecordSheet';

/** The sheet of an anomaly model: the type, description and blocking flag an anomaly found on a device starts from. */
export function AnomalyModelSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('anomalyModelSheet');
  return (
    <RecordSheet endpoint="anomalyModel" entityId={entityId} namespace="anomalyModelSheet" titleField="Label">
      <div className="mx-auto w-full max-w-3xl">
        <FormSection title={t('sections.main')} icon={<TriangleAlert className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={200} maxColumns={2} gap={12}>
            <TextInput field="Label" />
            <SmartCombobox field="AnomalyTypeId" storeName="anomalyType" />
            <TextArea field="Description" rows={11} span={2} rowSpan={2} />
            <Checkbox field="BlockAppointment" span={2} />
          </AutoFormGrid>
        </FormSection>
      </div>
    </RecordSheet>
  );
}
