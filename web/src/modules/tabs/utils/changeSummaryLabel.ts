import i18next from 'i18next';
import type { EntityRecord } from '../../../core/coreTypes';

const blankless = (value: unknown): string => (typeof value === 'string' ? value.trim() : value === null || value === undefined ? '' : String(value).trim());

/**
 * A changed record as the close dialog lists it: its reference, label, name or person's name
 * (the first that is not blank) and the entity in parentheses, "R-100 (Article)"; the entity
 * followed by a dash when the record is gone from its store or has none of them.
 */
export function changeSummaryLabel(storeName: string, record: EntityRecord | undefined): string {
  const entity = i18next.t(`entities:${storeName}._label`, { defaultValue: storeName });
  if (record) {
    const person = [blankless(record.FirstName), blankless(record.LastName)].filter((p) => p !== '').join(' ');
    const name = [record.Reference, record.Label, record.Name].map(blankless).find((t) => t !== '') ?? person;
    if (name !== '') return `${name} (${entity})`;
  }
  return `${entity} —`;
}
