import type { EntityRecord } from '../../core/coreTypes';
import type { CellTemplate } from '../../modules/tables/cells/CellTemplate';
import { formatEuro, localToday, store } from './collectiveShared';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

let memo: { key: string; prices: Map<string, number | null> } | null = null;

/**
 * The price today of every price list line the store holds, over every price the price store
 * holds, worked out in one call and kept until either store or the day changes: the column's
 * cells read it instead of each going over all the prices.
 */
export function currentPrices(atDate = localToday()): ReadonlyMap<string, number | null> {
  const lines = store('collectiveContractArticle');
  const prices = store('collectiveContractArticlePrice');
  const key = `${lines.mirror.version}|${prices.mirror.version}|${atDate}`;
  if (memo?.key === key) return memo.prices;
  const items = lines.getItems();
  const answer = coreOps.currentPriceListLinePrices(items.map((l) => ({ Id: l.Id, InitialUnitPrice: l.InitialUnitPrice ?? null })), atDate);
  memo = { key, prices: new Map(items.map((l, i) => [String(l.Id), answer[i] ?? null])) };
  return memo.prices;
}

/**
 * The line's price today: the latest dated up to today, else the default price, else the
 * line's initial unit price; "—" when there is none.
 */
export const currentPriceCellTemplate: CellTemplate = (_value, record: EntityRecord) => {
  const price = currentPrices().get(String(record.Id)) ?? null;
  return <span className="font-mono">{price === null ? '—' : formatEuro(price)}</span>;
};
