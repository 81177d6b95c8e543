import { getNumberFormat } from '../../../utils/getNumberFormat';

/** A count as the tiles show it whatever the interface language: French digit grouping; "—" when there is none. */
export function formatTileCount(count: number | null | undefined): string {
  if (count === null || count === undefined || !Number.isFinite(count)) return '—';
  return getNumberFormat('fr-FR', { maximumFractionDigits: 0 }).format(count);
}
