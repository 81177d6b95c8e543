// What every quotation command shares: its label, the quotation as the store holds it, the
// save that comes first, and the local rule run.
import i18next from 'i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { QUOTATION_ACTION_LIST, quotationActionTitle } from '../utils/quotationActions';
import * as coreOps from '../../../core/ops.generated';

export const quotationStore = () => getStoreByName('quotation')!;

export const idOf = (record: EntityRecord | null | undefined): string | null =>
  typeof record?.Id === 'string' && record.Id !== '' ? record.Id : null;

export const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

export const qt = (key: string, options?: Record<string, unknown>): string => i18next.t(`quotationSheet:${key}`, options);

/** The label of a banner action by its id (the title of its messages). */
export function actionLabel(actionId: string): string {
  const action = QUOTATION_ACTION_LIST.find((a) => a.id === actionId);
  return action ? quotationActionTitle(action) : actionId;
}

/** The record as its store holds it now, else the one given. */
export function currentQuotation(quotation: EntityRecord): EntityRecord {
  const id = idOf(quotation);
  return (id ? quotationStore().getById(id) : undefined) ?? quotation;
}

/**
 * Saves the quotation before a command. A save refused for validation has shown why and the
 * command goes on from the record as it stands; a save the server failed has shown "Erreur de
 * sauvegarde" and answers false: nothing runs.
 */
export async function saveQuotationFirst(id: string): Promise<boolean> {
  try {
    await quotationStore().save(id);
    return true;
  } catch {
    return false;
  }
}

/** Runs a rule command on the quotation as its store holds it; answers the rule's updates. */
export function runQuotationRule(id: string, command: string, params: Record<string, unknown> | null): Record<string, unknown> | null {
  const store = quotationStore();
  const record = store.getById(id);
  if (!record) return null;
  return store.run((endpoint) => coreOps.executeCommandRule(endpoint, record, command, params));
}

export { localToday as todayLocal } from '../../clientPanels/utils/localToday';
