// The breaks of a technician's work day, by start time, each edited in place and saved with the day.
import { Coffee, Plus, Trash2 } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../../kit/fields/TextInput';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { FormSection } from '../../kit/sheet/FormSection';
import { textOf } from '../technicians/textOf';
import * as coreOps from '../../modules/planning/coreOps';

export function WorkDayBreaksSection({ workDayId }: { workDayId: string }) {
  const { t } = useTranslation('workDaySheet');
  const label = useFieldLabeler('breakHour');
  const store = getStoreByName('breakHour')!;
  const cache = useStoreCache(store);
  const deleted = useDeletedIds(store);
  const readOnly = useSheetReadOnly();
  const rows = useMemo(() => coreOps.sortBreakHours(cache.filter((r) => r.WorkDayId === workDayId)), [cache, workDayId]);
  const actions =
    readOnly
      ? []
      : [{ icon: <Plus className="size-4" aria-hidden />, label: t('breaks.add'), title: t('breaks.add'), disabled: !workDayId, onClick: () => void store.createItemLocally({ WorkDayId: workDayId }) }];
  return (
    <FormSection title={t('sections.breaks')} icon={<Coffee className="size-4" aria-hidden />} variant="accent" actions={actions}>
      {rows.length === 0 ? (
        <p className="text-sm opacity-70" data-no-breaks>
          {t('breaks.empty')}
        </p>
      ) : (
        <table className="table table-xs" data-breaks>
          <thead>
            <tr>
              <th>{label('StartBreakTime')}</th>
              <th>{label('EndBreakTime')}</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <WorkDayBreakRow key={String(row.Id)} row={row} isDeleted={deleted.includes(String(row.Id))} readOnly={readOnly} />
            ))}
          </tbody>
        </table>
      )}
    </FormSection>
  );
}

function WorkDayBreakRow({ row, isDeleted, readOnly }: { row: EntityRecord; isDeleted: boolean; readOnly: boolean }) {
  const { t } = useTranslation('workDaySheet');
  const store = getStoreByName('breakHour')!;
  const id = String(row.Id);
  const isNew = store.isItemCreated(id);
  const modified = isNew || store.isItemModified(id);
  const write = (field: string) => (value: string | null) => {
    if (value) store.updateItemLocally(id, { [field]: value });
  };
  // A break not saved yet simply goes; a saved one waits, struck through, for the day's save.
  const remove = () => (isNew ? store.revertCreate(id) : store.markForDeletion(id));
  const locked = readOnly || isDeleted;
  return (
    <tr className={isDeleted ? 'line-through opacity-40' : ''} data-break={textOf(row.StartBreakTime)}>
      <td>
        <TextInput type="time" inputSize="xs" ariaLabel={t('breaks.start')} value={textOf(row.StartBreakTime)} readOnly={locked} isModified={modified} onChange={write('StartBreakTime')} />
      </td>
      <td>
        <TextInput type="time" inputSize="xs" ariaLabel={t('breaks.end')} value={textOf(row.EndBreakTime)} readOnly={locked} isModified={modified} onChange={write('EndBreakTime')} />
      </td>
      <td className="w-8">
        {!locked && (
          <button type="button" className="btn btn-ghost btn-xs btn-square" title={t('breaks.delete')} aria-label={t('breaks.delete')} onClick={remove}>
            <Trash2 className="size-3.5" aria-hidden />
          </button>
        )}
      </td>
    </tr>
  );
}
