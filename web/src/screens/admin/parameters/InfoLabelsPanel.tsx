// The labels of the free information fields: per kind of record (clients, devices,
// installers) a column of numbered slots, each the AdditionalInformation record of that kind
// and number without device category. Typing creates, editing updates, clearing deletes (a
// record never saved is simply dropped).
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreSelector } from '../../../data/hooks/useStoreSelector';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { TextInput } from '../../../kit/fields/TextInput';
import { parameterPageCatalog } from '../adminCatalogues';
import { additionalInformationStore } from './referenceStores';

const blank = (v: unknown) => v === null || v === undefined || v === '';

export function InfoLabelsPanel() {
  const { t } = useTranslation('parameterPage');
  const store = additionalInformationStore();
  useEffect(() => {
    if (store) void store.getAll(500, 1);
  }, [store]);
  const records = useStoreSelector(store, (s) => s.getItems(), Object.is, [] as readonly EntityRecord[]);
  useStoreVersion(store);
  if (!store) return null;
  // Each slot's record, found in one pass over the records: looking each slot up through all of
  // them asked the core whether every record was deleted, slots × records times per render.
  const bySlot = new Map<string, EntityRecord>();
  for (const r of records) {
    if (typeof r.LinkType !== 'string' || !blank(r.DeviceCategoryId)) continue;
    const key = `${r.LinkType.toLowerCase()}\n${Number(r.Order)}`;
    if (!bySlot.has(key) && !store.isItemDeleted(String(r.Id))) bySlot.set(key, r);
  }
  const slotRecord = (linkType: string, order: number) => bySlot.get(`${linkType.toLowerCase()}\n${order}`);
  const write = (linkType: string, order: number, typed: string | null) => {
    const label = (typed ?? '').trim();
    const record = slotRecord(linkType, order);
    if (!record) {
      if (label !== '') store.createItemLocally({ LinkType: linkType, Order: order, Label: label });
      return;
    }
    const id = String(record.Id);
    if (label === '') {
      if (store.isItemCreated(id)) store.revertCreate(id);
      else store.markForDeletion(id);
    } else if (label !== record.Label) store.updateItemLocally(id, { Label: label });
  };
  return (
    <div className="grid grid-cols-1 gap-4 md:grid-cols-3" data-testid="info-labels">
      {parameterPageCatalog().infoLabelColumns.map(({ linkType, slots }) => (
        <div key={linkType} className="flex flex-col gap-1" data-link-type={linkType}>
          <h5 className="text-sm font-semibold">{t(`infoLabels.${linkType}`)}</h5>
          {Array.from({ length: slots }, (_, i) => i + 1).map((order) => {
            const record = slotRecord(linkType, order);
            const id = record ? String(record.Id) : null;
            const isModified = id !== null && (store.isItemCreated(id) || store.isItemModified(id));
            return (
              <div key={order} className="flex items-center gap-2">
                <span className="w-6 text-right text-xs opacity-70">{order}</span>
                <TextInput
                  className="flex-1"
                  ariaLabel={`${t(`infoLabels.${linkType}`)} ${order}`}
                  value={typeof record?.Label === 'string' ? record.Label : ''}
                  isModified={isModified}
                  onChange={(v) => write(linkType, order, v)}
                />
              </div>
            );
          })}
        </div>
      ))}
    </div>
  );
}
