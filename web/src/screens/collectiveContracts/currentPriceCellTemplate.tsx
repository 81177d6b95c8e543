import { callCore } from '../../core/callCore';
import type { EntityRecord } from '../../core/coreTypes';
import type { CellTemplate } from '../../modules/tables/cells/CellTemplate';
import { formatEuro, localToday } from './collectiveShared';

/**
 * The line's price today over every price the price store holds: the latest dated up to today,
 * else the default price, else the line's initial unit price; "—" when there is none.
 */
export function currentPriceOf(line: EntityRecord, atDate = localToday()): number | null {
  return callCore<(number | null)[]>('currentPriceListLinePrices', [{ Id: line.Id, InitialUnitPrice: line.InitialUnitPrice ?? null }], atDate)[0] ?? null;
}

export const currentPriceCellTemplate: CellTemplate = (_value, record) => {
  const price = currentPriceOf(record);
  return <span className="font-mono">{price === null ? '—' : formatEuro(price)}</span>;
};
