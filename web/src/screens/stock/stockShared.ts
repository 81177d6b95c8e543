// What the stock and purchasing screens share: their texts, the stores, the server actions
// (reported once through the outcome reporter) and the euro amounts of the interface language.
import i18next from 'i18next';
import { getApiActionService } from '../../data/actions/getApiActionService';
import { toUcaOutcomePendingRoute } from '../../data/actions/toUcaOutcomePendingRoute';
import type { UcaOutcome } from '../../data/actions/UcaOutcome';
import type { EntityStore } from '../../data/stores/EntityStore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';

export type StockNamespace = 'movementSheet' | 'purchaseSheet' | 'supplierOrderSheet' | 'supplierInvoiceSheet';

export const tx = (ns: StockNamespace, key: string, options?: Record<string, unknown>) => i18next.t(`${ns}:${key}`, options) as string;
export const store = (endpoint: string): EntityStore => getStoreByName(endpoint)!;

export const idText = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : typeof v === 'number' ? String(v) : null);
export const text = (v: unknown): string => (v === null || v === undefined ? '' : String(v));

/** Today as the local calendar date ("2026-03-05"). */
export function localToday(): string {
  const now = new Date();
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** An amount in euros, written as the interface language writes it. */
export const formatEuro = (amount: number) =>
  new Intl.NumberFormat(i18next.language || 'fr', { style: 'currency', currency: 'EUR' }).format(amount);

/** A record id as one segment of an action route. */
export const segment = (id: string) => encodeURIComponent(id);

/** POSTs an action route and answers its outcome (a missing route counts as not provided yet); nothing is reported here. */
export async function postStockAction(route: string, body: unknown, label: string): Promise<UcaOutcome | null> {
  let service;
  try {
    service = getApiActionService();
  } catch (error) {
    notify.error(error instanceof Error ? error.message : String(error), label);
    return null;
  }
  return toUcaOutcomePendingRoute(await service.post(route, body));
}

/**
 * Saves one record; answers whether it went through. A refusal by validation (its message
 * shown by the store) and a failed batch (its error shown) both answer false.
 */
export async function saveRecord(endpoint: string, id: string): Promise<boolean> {
  const records = store(endpoint);
  try {
    const outcome = await records.save(id);
    return outcome.ok && !records.isItemCreated(id);
  } catch {
    return false;
  }
}

/** Loads the records of those ids that the store does not hold yet (one page, ids at most 500). */
export function loadMissing(endpoint: string, ids: readonly (string | null)[]): void {
  const records = store(endpoint);
  const missing = ids.filter((id): id is string => id !== null && !records.getById(id));
  if (missing.length > 0) void import('../../data/loading/loadByIds').then((m) => m.loadByIds(endpoint, missing)).catch(() => undefined);
}

/**
 * A column of a table over the screen's own rows (not a store's records): read-only and not
 * sortable unless the options say otherwise.
 */
export function screenColumn(key: string, header: string, width: number, options: Partial<TableColumn> = {}): TableColumn {
  return { key, header, width: `${width}px`, type: 'text', align: 'left', editable: false, sortable: false, ...options };
}
