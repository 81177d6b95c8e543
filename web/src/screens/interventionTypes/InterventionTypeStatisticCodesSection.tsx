// The statistic codes of an intervention type: each edited in place, emptied to remove it, and
// a last field that adds one; all saved with the type.
import { Hash, Trash2 } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../../kit/fields/TextInput';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { FormSection } from '../../kit/sheet/FormSection';
import { textOf } from '../technicians/textOf';

const STORE = 'interventionStatisticCode';

/** Removes a code: a new one goes at once, a saved one waits for the save. */
function removeCode(id: string): void {
  const store = getStoreByName(STORE)!;
  if (store.isItemCreated(id)) store.revertCreate(id);
  else store.markForDeletion(id);
}

export function InterventionTypeStatisticCodesSection({ typeId }: { typeId: string }) {
  const { t } = useTranslation('interventionTypeSheet');
  const store = getStoreByName(STORE)!;
  const cache = useStoreCache(store);
  const deleted = useDeletedIds(store);
  const readOnly = useSheetReadOnly();
  // Each code added gives a fresh, empty entry field.
  const [round, setRound] = useState(0);
  const codes = useMemo(() => cache.filter((c) => c.InterventionTypeId === typeId && !deleted.includes(String(c.Id))), [cache, deleted, typeId]);
  const commit = (id: string, typed: string | null) => {
    const code = (typed ?? '').trim();
    if (code === '') removeCode(id);
    else if (code !== store.getById(id)?.Code) store.updateItemLocally(id, { Code: code });
  };
  return (
    <FormSection title={t('sections.statisticCodes')} icon={<Hash className="size-4" aria-hidden />} variant="secondary">
      <div className="flex flex-col gap-2" data-statistic-codes>
        {codes.map((c) => {
          const id = String(c.Id);
          return (
            <div key={id} className="flex items-center gap-2" data-statistic-code={textOf(c.Code)}>
              <div className="flex-1">
                <TextInput inputSize="xs" value={textOf(c.Code)} readOnly={readOnly} isModified={store.isItemCreated(id) || store.isItemModified(id)} onChange={(v) => commit(id, v)} ariaLabel={t('misc.code')} />
              </div>
              <button type="button" className="btn btn-ghost btn-xs btn-square" disabled={readOnly} title={t('misc.deleteCode')} aria-label={t('misc.deleteCode')} onClick={() => removeCode(id)}>
                <Trash2 className="size-3.5" aria-hidden />
              </button>
            </div>
          );
        })}
        {!readOnly && (
          <TextInput
            key={round}
            inputSize="xs"
            value=""
            placeholder={t('misc.addCode')}
            ariaLabel={t('misc.addCode')}
            onChange={(v) => {
              const code = (v ?? '').trim();
              if (code !== '') store.createItemLocally({ InterventionTypeId: typeId, Code: code });
              setRound((r) => r + 1);
            }}
          />
        )}
      </div>
    </FormSection>
  );
}
