// The agency's eight header lines: row n is the line numbered n. Typing in an empty row
// creates its line, a format keeps its first letter in upper case, a line whose format and
// text are both blank is deleted (a new one dropped). Read-only until the agency is saved.
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreSelector } from '../../data/hooks/useStoreSelector';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../../kit/fields/TextInput';
import { headerLineEdit } from './headerLineEdit';

const NUMBERS = [1, 2, 3, 4, 5, 6, 7, 8];
const NONE: readonly EntityRecord[] = [];

export function AgencyHeaderLines({ agencyId, saved, readOnly }: { agencyId: string; saved: boolean; readOnly: boolean }) {
  const { t } = useTranslation('agencySheet');
  const store = getStoreByName('agencyHeader');
  const lines = useStoreSelector(store, (s) => s.getItems(), Object.is, NONE);
  useEffect(() => {
    if (saved) void store?.getAll(50, 1, { Operator: 'AND', Conditions: [{ Rule: { AgencyId: agencyId } }] });
  }, [store, agencyId, saved]);
  useStoreVersion(store);
  if (!store) return null;
  const locked = readOnly || !saved;
  const lineOf = (n: number) =>
    lines.find((l) => l.AgencyId === agencyId && Number(l.HeaderNumber) === n && !store.isItemDeleted(String(l.Id)));
  const write = (n: number, field: 'HeaderFormat' | 'HeaderText', typed: string | null) => {
    const line = lineOf(n);
    const edit = headerLineEdit(line ?? null, field, typed);
    if (edit.kind === 'none') return;
    if (edit.kind === 'create') store.createItemLocally({ AgencyId: agencyId, HeaderNumber: n, [field]: edit.value });
    else if (edit.kind === 'update') store.updateItemLocally(String(line!.Id), { [field]: edit.value });
    else if (store.isItemCreated(String(line!.Id))) store.revertCreate(String(line!.Id));
    else store.markForDeletion(String(line!.Id));
  };
  return (
    <table className="table table-sm" data-testid="agency-header-lines">
      <thead>
        <tr>
          <th className="w-12">{t('header.number')}</th>
          <th className="w-24">{t('header.format')}</th>
          <th>{t('header.text')}</th>
        </tr>
      </thead>
      <tbody>
        {NUMBERS.map((n) => {
          const line = lineOf(n);
          const id = line ? String(line.Id) : null;
          const modified = id !== null && (store.isItemCreated(id) || store.isItemModified(id));
          return (
            <tr key={n} data-header-line={n} className={modified ? 'bg-warning/10' : undefined}>
              <td>{n}</td>
              <td>
                <TextInput
                  variant="bare"
                  ariaLabel={`${t('header.format')} ${n}`}
                  readOnly={locked}
                  value={typeof line?.HeaderFormat === 'string' ? line.HeaderFormat : ''}
                  onChange={(v) => write(n, 'HeaderFormat', v)}
                />
              </td>
              <td>
                <TextInput
                  variant="bare"
                  ariaLabel={`${t('header.text')} ${n}`}
                  readOnly={locked}
                  value={typeof line?.HeaderText === 'string' ? line.HeaderText : ''}
                  onChange={(v) => write(n, 'HeaderText', v)}
                />
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
