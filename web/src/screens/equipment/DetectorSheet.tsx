import { Activity, NotebookPen, ScanSearch } from 'lucide-react';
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

/** The sheet of a leak detector: the device, its material and reviews, notes. */
export function DetectorSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('detectorSheet');
  return (
    <RecordSheet endpoint="detector" entityId={entityId} namespace="detectorSheet" titleField="Label">
      <SectionGrid columns={6} spans={[3, 3, 6]} gap={16}>
        <FormSection title={t('sections.main')} icon={<ScanSearch className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
            <TextInput field="Label" span={2} />
            <BrandDeviceTypeFields />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.tracking')} icon={<Activity className="size-4" aria-hidden />} variant="secondary">
          <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
            <TextInput field="SerialNumber" />
            <SmartCombobox field="ArticleSupplierId" storeName="articleSupplier" />
            <DatePicker field="LastReviewDate" />
            <DatePicker field="NextReviewDate" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.comment')} icon={<NotebookPen className="size-4" aria-hidden />} variant="accent">
          <AutoFormGrid minItemWidth={280} maxColumns={1} gap={12}>
            <TextArea field="Comment" rows={8} />
          </AutoFormGrid>
        </FormSection>
      </SectionGrid>
    </RecordSheet>
  );
}
