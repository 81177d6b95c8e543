import { Cpu, Settings2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { ArticleCombobox } from '../../kit/search/ArticleCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';

const text = (v: unknown) => (typeof v === 'string' ? v : '');

/** The sheet of a type of device of one brand: what it is and its maintenance characteristics. */
export function DeviceTypeSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('deviceTypeSheet');
  const sheet = useSheet({ endpoint: 'deviceType', id: entityId });
  const type = sheet.item;
  const brand = useStoreItem(getStoreByName('deviceBrand'), text(type.DeviceBrandId) || null);
  return (
    <EntitySheet
      endpoint="deviceType"
      entityId={entityId}
      entityType={t('title.entityType')}
      title={text(type.Label) || t('title.new')}
      subtitle={text(brand?.Label)}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <FormProvider storeName="deviceType" itemId={entityId}>
        <SectionGrid columns={6} spans={[3, 3]} gap={16}>
          <FormSection title={t('sections.identification')} icon={<Cpu className="size-4" aria-hidden />} variant="primary" className="h-full">
            <AutoFormGrid minItemWidth={220} maxColumns={2} gap={12}>
              <SmartCombobox field="DeviceBrandId" storeName="deviceBrand" />
              <TextInput field="Label" />
              <SmartCombobox field="DeviceCategoryId" storeName="deviceCategory" span={2} />
            </AutoFormGrid>
          </FormSection>
          <FormSection title={t('sections.characteristics')} icon={<Settings2 className="size-4" aria-hidden />} variant="primary" className="h-full">
            <AutoFormGrid minItemWidth={220} maxColumns={2} gap={12}>
              <TextInput field="MaintenanceDuration" type="time" />
              <DatePicker field="NoContractDate" />
              <ArticleCombobox field="ArticleId" />
              <SmartCombobox field="YieldId" storeName="yield" />
              <SmartCombobox field="EmissionId" storeName="yield" />
            </AutoFormGrid>
          </FormSection>
        </SectionGrid>
      </FormProvider>
    </EntitySheet>
  );
}
