import i18next from 'i18next';
import type { EntityRecord } from '../../core/coreTypes';
import * as coreOps from '../../core/ops.generated';

/**
 * A record named for the user: the entity's label and the record's display field, read from
 * the entity's schema description ("Client Dupont"); the id when the display field is empty.
 */
export function describeRecord(storeName: string, id: string, record: EntityRecord | undefined): string {
  const entity = i18next.t(`entities:${storeName}._label`, { defaultValue: storeName });
  try {
    const description = coreOps.getSchemaDescription(storeName);
    const field = description ? coreOps.displayFieldOf(description) : null;
    const value = field ? record?.[field] : undefined;
    if (value !== undefined && value !== null && value !== '') return `${entity} ${String(value)}`;
  } catch {
    // The id names it well enough.
  }
  return `${entity} ${id}`;
}
