import { getI18n } from 'react-i18next';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { fieldLabelOf } from './useFieldLabeler';
import { lockInputsOf } from './lockInputsOf';

const warmed = new Set<string>();

/**
 * Reads, once per page and while it is idle, what a sheet of `entity` asks of the core for each
 * field as it mounts (the field's label in the interface language and what its locks read) and
 * what its banner asks for each of `actions`. The fields are those of a record the store holds
 * (none cached yet: nothing is read). The first sheet of the entity otherwise paid these calls
 * in the click that opened it; later ones find them kept.
 */
export function warmSheetTablesWhenIdle(entity: string, actions: readonly string[]): void {
  if (warmed.has(entity) || typeof requestIdleCallback !== 'function') return;
  requestIdleCallback(
    () => {
      const record = getStoreByName(entity)?.itemsCache.values().next().value;
      if (!record || warmed.has(entity)) return;
      warmed.add(entity);
      const language = getI18n()?.language ?? '';
      try {
        for (const field of Object.keys(record)) {
          if (language) fieldLabelOf(entity, field, language);
          lockInputsOf(entity, 'field', field);
        }
        for (const action of actions) lockInputsOf(entity, 'action', action);
      } catch {
        // The sheet asks again as it mounts, and says so there if it still fails.
      }
    },
    { timeout: 3_000 },
  );
}
