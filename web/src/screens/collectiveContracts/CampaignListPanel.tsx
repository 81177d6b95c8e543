import { Plus, X } from 'lucide-react';
import type { ReactNode } from 'react';
import { useMemo, useState } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStoreByFields } from '../../data/hooks/useFilteredStoreByFields';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { FormProvider } from '../../kit/form/FormProvider';
import { dayText, store } from './collectiveShared';

export interface CampaignListPanelProps {
  /** The store of the entries ("collectiveContractUpdateArticle"). */
  entity: string;
  contractId: string;
  /** What an entry shows after its date: its rise, its badge. */
  describe: (entry: EntityRecord) => ReactNode;
  addLabel: string;
  deleteLabel: string;
  emptyLabel: string;
  /** The selected entry's form, drawn inside a form on it. */
  form: ReactNode;
}

/**
 * The contract's campaigns held in the store, listed by date with a delete cross, and the
 * selected one's form beside them. A saved entry crossed out stays listed until the contract
 * is saved; one made here and deleted goes at once. Adding selects the new entry; deleting
 * the selected one clears the choice.
 */
export function CampaignListPanel({ entity, contractId, describe, addLabel, deleteLabel, emptyLabel, form }: CampaignListPanelProps) {
  const entries = store(entity);
  const conditions = useMemo(() => [{ field: 'CollectiveContractId', value: contractId }], [contractId]);
  const rows = useFilteredStoreByFields(entries, conditions);
  const deleted = new Set(useDeletedIds(entries));
  const [selected, setSelected] = useState<string | null>(null);
  const shown = selected && rows.some((r) => r.Id === selected && !deleted.has(selected)) ? selected : null;
  const remove = (id: string) => {
    if (entries.isItemCreated(id)) entries.revertCreate(id);
    else entries.markForDeletion(id);
    if (selected === id) setSelected(null);
  };
  const add = () => setSelected(entries.createItemLocally({ CollectiveContractId: contractId }));
  return (
    <div className="flex min-h-[14rem] gap-3" data-campaign-panel={entity}>
      <ul className="menu menu-sm w-64 shrink-0 overflow-y-auto rounded-box border border-base-300 p-1" role="listbox">
        {rows.map((r) => {
          const id = String(r.Id);
          const gone = deleted.has(id);
          return (
            <li key={id} data-campaign-entry={id} data-deleted={gone ? 'true' : undefined}>
              <div
                role="option"
                aria-selected={shown === id}
                tabIndex={0}
                className={`flex items-center gap-2 ${shown === id ? 'menu-active' : ''} ${gone ? 'line-through opacity-50' : ''}`}
                onClick={() => !gone && setSelected(id)}
                onKeyDown={(e) => {
                  if (e.key === 'Enter' && !gone) remove(id);
                }}
              >
                <span className="font-mono">{dayText(r.Date) || '—'}</span>
                <span className="flex-1">{describe(r)}</span>
                {!gone && (
                  <button
                    type="button"
                    className="btn btn-ghost btn-xs btn-circle"
                    title={deleteLabel}
                    aria-label={deleteLabel}
                    onClick={(e) => {
                      e.stopPropagation();
                      remove(id);
                    }}
                  >
                    <X className="size-3" aria-hidden />
                  </button>
                )}
              </div>
            </li>
          );
        })}
        <li>
          <button type="button" className="flex items-center gap-2" onClick={add} data-campaign-add>
            <Plus className="size-3" aria-hidden />
            {addLabel}
          </button>
        </li>
      </ul>
      <div className="min-w-0 flex-1">
        {shown ? (
          <FormProvider storeName={entity} itemId={shown}>
            {form}
          </FormProvider>
        ) : (
          <p className="p-4 text-sm opacity-60">{emptyLabel}</p>
        )}
      </div>
    </div>
  );
}
