import { Ruler } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { TextInput } from '../../kit/fields/TextInput';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { RecordSheet } from '../RecordSheet';

/** The sheet of a measurement type: its label, what it measures and in which unit. */
export function MeasurementTypeSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('measurementTypeSheet');
  return (
    <RecordSheet endpoint="measurementType" entityId={entityId} namespace="measurementTypeSheet" titleField="Label">
      <FormSection title={t('sections.main')} icon={<Ruler className="size-4" aria-hidden />} variant="primary">
        <AutoFormGrid minItemWidth={200} maxColumns={2} gap={12}>
          <TextInput field="Label" span={2} />
          <TextInput field="Measurement" />
          <TextInput field="Unity" />
        </AutoFormGrid>
      </FormSection>
    </RecordSheet>
  );
}
