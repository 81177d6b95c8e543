import type { EntityRecord } from '../../core/coreTypes';
import { formatNumberEntry } from '../../kit/fields/formatNumberEntry';

/** The VAT records that have a rate, by ascending rate, labelled with two decimals in the locale ("20,00 %"). */
export function vatRows(vats: readonly EntityRecord[], locale = 'fr-FR'): { id: string; rate: number; label: string }[] {
  return vats
    .filter((v) => typeof v.Id === 'string' && typeof v.Vat1 === 'number' && Number.isFinite(v.Vat1))
    .map((v) => ({ id: String(v.Id), rate: v.Vat1 as number }))
    .sort((a, b) => a.rate - b.rate)
    .map((v) => ({ ...v, label: `${formatNumberEntry(v.rate, 2, locale)} %` }));
}
