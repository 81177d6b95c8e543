import { Activity, Gauge, NotebookPen } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { BrandDeviceTypeFields } from './BrandDeviceTypeFields';
import { RecordSheet } from '../RecordSheet';
import { MEASUREMENT_DEVICE_BRAND_OPTIONS } from './MEASUREMENT_DEVICE_BRAND_OPTIONS';

/** The sheet of a measuring instrument: the device, its revisions and connection, notes. */
export function MeasurementDeviceSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('measurementDeviceSheet');
  return (
    <RecordSheet endpoint="measurementDevice" entityId={entityId} namespace="measurementDeviceSheet" titleField="Reference">
      <SectionGrid columns={6} spans={[3, 3, 6]} gap={16}>
        <FormSection title={t('sections.main')} icon={<Gauge className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
            <TextInput field="Reference" span={2} />
            <BrandDeviceTypeFields />
            <TextInput field="SerialNumber" span={2} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.tracking')} icon={<Activity className="size-4" aria-hidden />} variant="secondary">
          <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
            <DatePicker field="LastRevision" />
            <DatePicker field="NextRevision" />
            <SmartCombobox field="ArticleSupplierId" storeName="articleSupplier" span={2} />
            <SmartCombobox field="Connection" options={MEASUREMENT_DEVICE_BRAND_OPTIONS} span={2} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.comment')} icon={<NotebookPen className="size-4" aria-hidden />} variant="accent">
          <AutoFormGrid minItemWidth={280} maxColumns={1} gap={12}>
            <TextArea field="Comment" rows={6} />
          </AutoFormGrid>
        </FormSection>
      </SectionGrid>
    </RecordSheet>
  );
}
