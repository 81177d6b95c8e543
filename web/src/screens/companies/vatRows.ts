import type { EntityRecord } from '../../core/coreTypes';

/** The VAT records that have a rate, by ascending rate, labelled "20.00 %". */
export function vatRows(vats: readonly EntityRecord[]): { id: string; rate: number; label: string }[] {
  return vats
    .filter((v) => typeof v.Id === 'string' && typeof v.Vat1 === 'number' && Number.isFinite(v.Vat1))
    .map((v) => ({ id: String(v.Id), rate: v.Vat1 as number }))
    .sort((a, b) => a.rate - b.rate)
    .map((v) => ({ ...v, label: `${v.rate.toFixed(2)} %` }));
}
