// What the collective contract screens share: their texts, the stores, the save of the
// contract that ends every change made through a child table's actions, the action routes
// under "collectiveContract/", the amounts in French euros and the dates of their lists.
import i18next from 'i18next';
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import { getApiActionService } from '../../data/actions/getApiActionService';
import { toUcaOutcomePendingRoute } from '../../data/actions/toUcaOutcomePendingRoute';
import type { UcaOutcome } from '../../data/actions/UcaOutcome';
import type { EntityStore } from '../../data/stores/EntityStore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { sheetScreen } from '../../modules/lists/config/sheetScreen';
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';

export const NS = 'collectiveContractSheet';

export const ct = (key: string, options?: Record<string, unknown>) => i18next.t(`${NS}:${key}`, options) as string;
export const store = (endpoint: string): EntityStore => getStoreByName(endpoint)!;

export const idText = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
export const text = (v: unknown): string => (v === null || v === undefined ? '' : String(v));
/** A filter tree of conditions joined by AND. */
export const and = (conditions: unknown[]): FilterGroup => ({ Operator: 'AND', Conditions: conditions }) as FilterGroup;

/**
 * Saves the contract with everything its relation tree holds (children created, changed and
 * deleted, pending changes included). A save refused by validation has shown why; a failed
 * one has shown its error: either way the caller goes on.
 */
export async function saveContract(contractId: string | null | undefined): Promise<void> {
  if (!contractId) return;
  try {
    await store('collectiveContract').save(contractId);
  } catch {
    // The store reported the failure; the changes stay pending.
  }
}

/** POSTs an action route and reports its outcome, labelled with the action's text; a success shows `done`. */
export async function postCollectiveAction(route: string, body: unknown, label: string, done: string): Promise<UcaOutcome | null> {
  let service;
  try {
    service = getApiActionService();
  } catch (error) {
    notify.error(error instanceof Error ? error.message : String(error), label);
    return null;
  }
  const outcome = toUcaOutcomePendingRoute(await service.post(route, body));
  handleUcaOutcome(outcome, { label, onOk: () => notify.success(done, label) });
  return outcome;
}

/** A record id as one segment of an action route. */
export const segment = (id: string) => encodeURIComponent(id);

const EURO = new Intl.NumberFormat('fr-FR', { style: 'currency', currency: 'EUR' });
const EURO4 = new Intl.NumberFormat('fr-FR', { style: 'currency', currency: 'EUR', minimumFractionDigits: 4, maximumFractionDigits: 4 });
/** An amount as French euros ("1 234,50 €"). */
export const formatEuro = (amount: number) => EURO.format(amount);
/** An amount as French euros with at least four decimals. */
export const formatEuro4 = (amount: number) => EURO4.format(amount);

/** A stored date (with or without a time) as DD/MM/YYYY; empty when there is none. */
export function dayText(value: unknown): string {
  const day = text(value).slice(0, 10);
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  return m ? `${m[3]}/${m[2]}/${m[1]}` : '';
}

/** Today as "YYYY-MM-DD", in local time. */
export function localToday(): string {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

/** Opens (or brings forward) the tab of a child record's own sheet. */
export function openChildSheet(endpoint: string, id: string, title: string, screen: string): void {
  useTabsStore.getState().openTab({
    id: `${endpoint}-${id}`,
    title,
    component: sheetScreen(screen),
    props: { entityId: id },
    closable: true,
  });
}

/** The records of `endpoint` whose `field` is `value`, not marked for deletion, in store order. */
export function liveChildren(endpoint: string, field: string, value: string | null): EntityRecord[] {
  if (!value) return [];
  const s = store(endpoint);
  return s.getItems().filter((r) => r[field] === value && !s.isItemDeleted(String(r.Id)));
}
