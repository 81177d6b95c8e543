import { TriangleAlert } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextArea } from '../../kit/fields/TextArea';
import { FormProvider } from '../../kit/form/FormProvider';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { applyAnomalyModel } from './applyAnomalyModel';

/** The side panel of the anomalies tab: the anomaly, which a model can fill. */
export function ClientAnomalyDrawerContent({ anomalyId }: { anomalyId: string }) {
  const { t } = useTranslation('clientSheet');
  const [model, setModel] = useState<string | null>(null);
  return (
    <div className="flex flex-col gap-3 p-2" data-anomaly-drawer={anomalyId}>
      <FormProvider storeName="anomaly" itemId={anomalyId}>
        <FormSection title={t('entities:anomaly._label', { defaultValue: 'Anomalie' })} icon={<TriangleAlert className="size-4" aria-hidden />} variant="warning">
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <SmartCombobox
              label={t('anomalies.model')}
              storeName="anomalyModel"
              value={model}
              span={2}
              onChange={(v) => {
                const id = typeof v === 'string' && v !== '' ? v : null;
                setModel(id);
                applyAnomalyModel(anomalyId, id);
              }}
            />
            <SmartCombobox field="AnomalyTypeId" storeName="anomalyType" />
            <DatePicker field="Date" />
            <TextArea field="Description" rows={3} span={2} />
            <Checkbox field="BlockAppointment" />
            <Checkbox field="Processed" />
            <DatePicker field="ProcessedDate" />
            <TextArea field="Comment" rows={3} span={2} />
          </AutoFormGrid>
        </FormSection>
      </FormProvider>
    </div>
  );
}
