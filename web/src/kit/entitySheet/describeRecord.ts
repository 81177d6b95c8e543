import i18next from 'i18next';
import { callCore } from '../../core/callCore';
import type { EntityRecord } from '../../core/coreTypes';

/**
 * A record named for the user: the entity's label and the record's display field, read from
 * the entity's schema description ("Client Dupont"); the id when the display field is empty.
 */
export function describeRecord(storeName: string, id: string, record: EntityRecord | undefined): string {
  const entity = i18next.t(`entities:${storeName}._label`, { defaultValue: storeName });
  try {
    const description = callCore<string | null>('getSchemaDescription', storeName);
    const field = description ? callCore<string | null>('displayFieldOf', description) : null;
    const value = field ? record?.[field] : undefined;
    if (value !== undefined && value !== null && value !== '') return `${entity} ${String(value)}`;
  } catch {
    // The id names it well enough.
  }
  return `${entity} ${id}`;
}
