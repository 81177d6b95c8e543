import type { EntityRecord } from '../../core/coreTypes';

const text = (v: unknown) => (v === null || v === undefined ? '' : String(v).trim());
const joined = (parts: string[], separator: string) => parts.filter((p) => p !== '').join(separator);

/** An address as its option shows it (street, then town and country) and as the closed field does. */
export function addressLines(address: EntityRecord): { first: string; second: string; selected: string } {
  const town = joined([text(address.Zip), text(address.City)], ' ');
  return {
    first: joined([text(address.Address1), text(address.AdditionalAddress)], ' - ') || '—',
    second: joined([town, text(address.Country)], ' - '),
    selected: joined([text(address.Address1), town], ' — ') || '—',
  };
}
