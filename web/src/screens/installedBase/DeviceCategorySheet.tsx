import { FolderTree, ListOrdered } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { CategorySlot } from '../../core/types/sheets';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { parameterValue } from '../../kit/form/parameterValue';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import * as coreOps from '../../modules/installedBase/coreOps';

const text = (v: unknown) => (typeof v === 'string' ? v : '');

/** Writes a slot's typed label: creates, changes, or removes the category's record of the slot. */
function writeSlot(categoryId: string, slot: CategorySlot, typed: string) {
  const store = getStoreByName('additionalInformation')!;
  const created = slot.recordId !== null && store.isItemCreated(slot.recordId);
  const { change, label } = coreOps.deviceCategoryLabelChange(slot.recordId !== null, created, slot.label, typed);
  if (change === 'revert') store.revertCreate(slot.recordId!);
  else if (change === 'delete') store.markForDeletion(slot.recordId!);
  else if (change === 'update') store.updateItemLocally(slot.recordId!, { Label: label });
  else if (change === 'create') store.createItemLocally({ DeviceCategoryId: categoryId, LinkType: 'Device', Order: slot.order, Label: label });
}

/** The category's own labels of the 15 device information slots, beside the company-wide ones. */
function DeviceInfoLabelsSection({ categoryId }: { categoryId: string }) {
  const { t } = useTranslation('deviceCategorySheet');
  const store = getStoreByName('additionalInformation');
  const records = useStoreCache(store);
  const readOnly = useSheetReadOnly();
  const live = useMemo(() => records.filter((r) => !store?.isItemDeleted(String(r.Id))), [records, store]);
  const slots = useMemo(() => coreOps.deviceCategorySlots(categoryId, [...live]), [categoryId, live]);
  // The company-wide labels come with every additional information record, loaded once.
  const [asked, setAsked] = useState(false);
  useEffect(() => {
    if (asked || !store) return;
    setAsked(true);
    if (!slots.some((s) => s.companyLabel !== null)) void store.getAll(500, 1);
  }, [asked, store, slots]);
  const isModified = (slot: CategorySlot) => slot.recordId !== null && (store!.isItemCreated(slot.recordId) || store!.isFieldModified(slot.recordId, 'Label'));
  return (
    <FormSection title={t('sections.deviceInfoLabels')} icon={<ListOrdered className="size-4" aria-hidden />} variant="info" className="h-full">
      <table className="table table-xs" data-device-info-labels="">
        <thead>
          <tr>
            <th>{t('misc.companyLabel')}</th>
            <th>{t('misc.categoryLabel')}</th>
          </tr>
        </thead>
        <tbody>
          {slots.map((slot) => (
            <tr key={slot.order} data-info-slot={slot.order}>
              <td className="w-1/2 align-middle" data-company-label="">
                {slot.companyLabel ?? t('misc.infoSlot', { order: slot.order })}
              </td>
              <td className="w-1/2">
                <TextInput
                  value={slot.label ?? ''}
                  readOnly={readOnly}
                  isModified={isModified(slot)}
                  onChange={(typed) => writeSlot(categoryId, slot, typeof typed === 'string' ? typed : '')}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </FormSection>
  );
}

/** The category's fields, the group offering the groups of the other categories. */
function CategorySection() {
  const { t } = useTranslation('deviceCategorySheet');
  const categories = useStoreCache(getStoreByName('deviceCategory'));
  const [typed, setTyped] = useState('');
  const suggestions = useMemo(() => coreOps.deviceGroupSuggestions([...categories], typed), [categories, typed]);
  return (
    <FormSection title={t('sections.category')} icon={<FolderTree className="size-4" aria-hidden />} variant="primary" className="h-full">
      <AutoFormGrid minItemWidth={220} maxColumns={2} gap={12}>
        <TextInput field="Label" />
        <TextInput field="Group" onSearch={setTyped} suggestions={suggestions} />
        <TextInput field="MaintenanceDuration" type="time" />
        <SmartCombobox field="MeasurementTypeId" storeName="measurementType" labelField="Label" />
        <Checkbox field="MaintenanceCertificate" span={2} />
      </AutoFormGrid>
    </FormSection>
  );
}

/**
 * The sheet of a device category: its fields and, when the company names device information
 * per category, the category's labels of the 15 information slots.
 */
export function DeviceCategorySheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('deviceCategorySheet');
  const sheet = useSheet({ endpoint: 'deviceCategory', id: entityId });
  const byCategory = parameterValue('deviceInformationByCategory') === true;
  return (
    <EntitySheet
      endpoint="deviceCategory"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={text(sheet.item.Label) || t('banner.new')}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <FormProvider storeName="deviceCategory" itemId={entityId}>
        {byCategory ? (
          <SectionGrid columns={6} spans={[3, 3]} gap={16}>
            <CategorySection />
            <DeviceInfoLabelsSection categoryId={entityId} />
          </SectionGrid>
        ) : (
          <div className="mx-auto w-full max-w-[48rem]" data-category-alone="">
            <CategorySection />
          </div>
        )}
      </FormProvider>
    </EntitySheet>
  );
}
