// The movement list's "Marquer préparée": the reservations of the selected rows, or those the
// list's filter selects, marked as prepared by the server. The filter mode first counts how
// many reservations are still to prepare under the list's filter.
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { idText, postStockAction, store, tx } from './stockShared';
import * as coreOps from '../../modules/stock/coreOps';

const NS = 'movementSheet';
export const MARK_PREPARED_ROUTE = 'movement/mark-reservations-prepared';

export type MarkPreparedChoice = { mode: 'selected'; movementIds: string[] } | { mode: 'filtered' };

/** How many movements the list's filter holds that are reservations still to prepare (one page of one row). */
export async function countReservationsToPrepare(filterTree: FilterGroup | null): Promise<number> {
  const scope = coreOps.reservationsToPrepareScope(filterTree);
  const answer = await store('movement').fetchRaw({ pageSize: 1, page: 1, filterTree: scope });
  return answer.totalItems;
}

export function MarkPreparedDialog({
  selectedIds,
  filterTree,
  onConfirm,
  onClose,
}: {
  selectedIds: readonly string[];
  filterTree: FilterGroup | null;
  onConfirm: (choice: MarkPreparedChoice) => void;
  onClose: () => void;
}) {
  const { t } = useTranslation(NS);
  const [mode, setMode] = useState<'selected' | 'filtered'>(selectedIds.length > 0 ? 'selected' : 'filtered');
  const [count, setCount] = useState<number | null>(null);
  useEffect(() => {
    let live = true;
    countReservationsToPrepare(filterTree)
      .then((n) => live && setCount(n))
      .catch(() => live && setCount(0));
    return () => {
      live = false;
    };
  }, [filterTree]);
  const counting = count === null;
  const chosenCount = mode === 'selected' ? selectedIds.length : (count ?? 0);
  const radio = (value: 'selected' | 'filtered', label: string, disabled: boolean) => (
    <label className={`flex items-center gap-2 text-sm ${disabled ? 'opacity-50' : ''}`}>
      <input type="radio" className="radio radio-sm" name="mark-prepared-mode" checked={mode === value} disabled={disabled} onChange={() => setMode(value)} data-mode={value} />
      {label}
    </label>
  );
  return (
    <ClientModalFrame
      title={t('markPreparedDialog.title')}
      closeLabel={t('common.cancel')}
      onClose={onClose}
      widthClass="w-[28rem]"
      testId="mark-prepared-dialog"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button
            type="button"
            className="btn btn-primary btn-sm"
            disabled={counting || chosenCount === 0}
            onClick={() => onConfirm(mode === 'selected' ? { mode, movementIds: [...selectedIds] } : { mode })}
          >
            {t('common.validate')}
          </button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        {radio('selected', t('markPreparedDialog.fromSelection', { count: selectedIds.length }), selectedIds.length === 0)}
        {radio('filtered', counting ? t('markPreparedDialog.fromFilterCounting') : t('markPreparedDialog.fromFilter', { count }), false)}
      </div>
    </ClientModalFrame>
  );
}

/** Opens the dialog over the list's selection and filter; the server marks, its change events refresh the list. */
export function markMovementsPrepared(records: readonly EntityRecord[], filterTree: FilterGroup | null): Promise<void> {
  const selectedIds = records.map((r) => idText(r.Id)).filter((id): id is string => id !== null);
  const label = tx(NS, 'markPreparedDialog.action');
  return new Promise((resolve) => {
    mountDetachedRoot(
      (close) => (
        <MarkPreparedDialog
          selectedIds={selectedIds}
          filterTree={filterTree}
          onClose={() => {
            close();
            resolve();
          }}
          onConfirm={(choice) => {
            close();
            const body = choice.mode === 'selected' ? { movementIds: choice.movementIds } : { filterTree };
            void postStockAction(MARK_PREPARED_ROUTE, body, label).then((outcome) => {
              if (outcome)
                handleUcaOutcome(outcome, {
                  label,
                  onOk: (data) => {
                    const marked = typeof (data as { markedCount?: unknown } | null)?.markedCount === 'number' ? (data as { markedCount: number }).markedCount : 0;
                    if (marked === 0) notify.info(tx(NS, 'markPreparedDialog.noneMarked'), label);
                    else notify.success(tx(NS, 'markPreparedDialog.marked', { count: marked }), label);
                  },
                });
              resolve();
            });
          }}
        />
      ),
      MODAL_LAYER_CLASS,
    );
  });
}
