// The quotation's commands around its lines: each runs a quotation rule locally (the rule
// writes the lines into the quotation-line store); only work completion saves the quotation.
import i18next from 'i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { loadByIds } from '../../../data/loading/loadByIds';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { openWorkCompletionDialog } from '../components/openWorkCompletionDialog';
import type { WorkCompletionValues } from './WorkCompletionValues';
import * as coreOps from '../../../core/ops.generated';

export const QUOTATION_RECALC_COMMAND = 'quotation-recalc-totals-recursive';

export interface RecomputeOptions {
  refreshPurchasePrice: boolean;
  refreshCostPrice: boolean;
  atPurchasePrice: boolean;
  pvMode: 0 | 1 | 2 | 3 | 4 | 5;
  marginPiecesRate?: number;
  marginLabourRate?: number;
  overheadPiecesRate?: number;
  overheadLabourRate?: number;
  piecesOnly: boolean;
  labourTravelOnly: boolean;
  replaceVat: boolean;
  vatSourceId?: string;
  vatNewId?: string;
}

export const DEFAULT_RECOMPUTE_OPTIONS: RecomputeOptions = {
  refreshPurchasePrice: false,
  refreshCostPrice: false,
  atPurchasePrice: false,
  pvMode: 0,
  piecesOnly: false,
  labourTravelOnly: false,
  replaceVat: false,
};

const quotations = () => getStoreByName('quotation')!;
const idOf = (record: EntityRecord | null | undefined): string | null => (typeof record?.Id === 'string' && record.Id !== '' ? record.Id : null);
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const t = (key: string) => i18next.t(`quotationSheet:${key}`);

/** Runs a quotation command on the record; answers the rule's updates (or null). */
function runQuotationCommand(quotation: EntityRecord, command: string, params: Record<string, unknown> | null): Record<string, unknown> | null {
  return quotations().run((endpoint) => coreOps.executeCommandRule(endpoint, quotation, command, params));
}

/** Group totals, quotation totals and the VAT breakdown, on the quotation as its store holds it. */
function recalcTotals(quotation: EntityRecord): void {
  const id = idOf(quotation);
  const current = (id ? quotations().getById(id) : undefined) ?? quotation;
  runQuotationCommand(current, QUOTATION_RECALC_COMMAND, null);
}

/**
 * Runs a line-creating command and answers how many lines it made; totals are recomputed
 * only when it made at least one. Other values it returns are not applied.
 */
export function runLineCreatingCommand(quotation: EntityRecord, command: string, params: Record<string, unknown>): number {
  const answer = runQuotationCommand(quotation, command, params);
  const count = typeof answer?._createdCount === 'number' ? answer._createdCount : 0;
  if (count > 0 && idOf(quotation)) recalcTotals(quotation);
  return count;
}

async function logged(promise: Promise<unknown> | null, message: string): Promise<void> {
  try {
    await promise;
  } catch (error) {
    console.error(message, error);
  }
}

/** The contracts of the quotation's client-at-site (a failed load leaves those cached). */
export async function loadSiteClientContracts(quotation: EntityRecord): Promise<EntityRecord[]> {
  const siteClientId = textOf(quotation.SiteClientId);
  if (!siteClientId) return [];
  const contracts = getStoreByName('contract')!;
  await logged(contracts.getAll(500, 1, { Operator: 'AND', Conditions: [{ Rule: { SiteClientId: siteClientId } }] }), '[contractCommand] chargement des contrats échoué');
  return contracts.getItems().filter((c) => c.SiteClientId === siteClientId);
}

/** What the contract commands read: the contract's devices and the records around them. */
export async function loadContractCommandData(quotation: EntityRecord, contractId: string): Promise<void> {
  const devices = getStoreByName('device')!;
  await logged(devices.getAll(500, 1, { Operator: 'AND', Conditions: [{ Rule: { ContractId: contractId } }] }), '[contractCommand] chargement des appareils échoué');
  const ofContract = devices.getItems().filter((d) => d.ContractId === contractId);
  const distinct = (field: string) => [...new Set(ofContract.map((d) => textOf(d[field])).filter((v): v is string => v !== null))];
  const contract = getStoreByName('contract')!.getById(contractId);
  const ignore = (p: Promise<unknown>) => p.catch(() => undefined);
  await Promise.all([
    ignore(loadByIds('contractType', [textOf(contract?.ContractTypeId)])),
    ignore(loadByIds('salesperson', [textOf(quotation.SalespersonId)])),
    ignore(loadByIds('deviceBrand', distinct('DeviceBrandId'))),
    ignore(loadByIds('deviceType', distinct('DeviceTypeId'))),
    ignore(loadByIds('deviceCategory', distinct('DeviceCategoryId'))),
    ignore(loadByIds('siteClient', [textOf(quotation.SiteClientId)])),
  ]);
  const link = getStoreByName('siteClient')!.getById(textOf(quotation.SiteClientId) ?? '');
  const clientId = textOf(link?.ClientId);
  if (clientId) await logged(loadByIds('client', [clientId]), '[contractCommand] chargement du client échoué');
}

export async function applyAddContractLines(quotation: EntityRecord, contractId: string, withDevices: boolean): Promise<number> {
  if (!idOf(quotation)) return 0;
  await loadContractCommandData(quotation, contractId);
  return runLineCreatingCommand(quotation, 'quotation-add-contract-lines', { contractId, withDevices });
}

export async function applyAddDeviceParc(quotation: EntityRecord, contractId: string): Promise<number> {
  if (!idOf(quotation)) return 0;
  await loadContractCommandData(quotation, contractId);
  return runLineCreatingCommand(quotation, 'quotation-add-device-parc', { contractId });
}

/** Copies the chosen lines of another quotation (the picker has loaded them). */
export function applyAddLinesFromQuotation(quotation: EntityRecord, sourceQuotationId: string, selectedLineIds: readonly string[]): number {
  if (!idOf(quotation) || selectedLineIds.length === 0) return 0;
  return runLineCreatingCommand(quotation, 'quotation-add-lines-from-quotation', { sourceQuotationId, selectedLineIds: [...selectedLineIds] });
}

async function fillLines(quotation: EntityRecord, question: string, command: string): Promise<void> {
  const id = idOf(quotation);
  if (!id || !coreOps.quotationHasLines(id)) return;
  if (!(await notify.confirm(t(question)))) return;
  runQuotationCommand(quotations().getById(id) ?? quotation, command, null);
}

/** Every line takes the quotation's salesperson, root lines its commission, once confirmed. */
export const fillCommercialLines = (quotation: EntityRecord) => fillLines(quotation, 'messages.fillCommercialConfirm', 'quotation-fill-commercial-lines');
/** Every line takes the quotation's technician, once confirmed. */
export const fillTechnicianLines = (quotation: EntityRecord) => fillLines(quotation, 'messages.fillTechnicianConfirm', 'quotation-fill-technician-lines');

/** Refreshes the prices of the lines with the options, then the totals. */
export async function recomputeQuotation(quotation: EntityRecord, options: RecomputeOptions): Promise<void> {
  const id = idOf(quotation);
  if (!id) return;
  const articleIds = getStoreByName('quotationLine')!
    .getItems()
    .filter((l) => l.QuotationId === id)
    .map((l) => textOf(l.ArticleId));
  const loads: Promise<unknown>[] = [loadByIds('article', articleIds)];
  if (options.replaceVat) loads.push(loadByIds('vat', [options.vatSourceId ?? null, options.vatNewId ?? null]));
  await Promise.allSettled(loads);
  const sent: Record<string, unknown> = { ...options };
  if (!options.vatSourceId) delete sent.vatSourceId;
  if (!options.vatNewId) delete sent.vatNewId;
  runQuotationCommand(quotations().getById(id) ?? quotation, 'recompute-quotation', sent);
  recalcTotals(quotation);
}

/**
 * Records the end of the works: the dialog's four values (an empty field as null), stamped
 * with today's date and the signed-in user by the rule, then saves the quotation.
 */
export async function runWorkCompletion(
  quotation: EntityRecord,
  ask: (quotation: EntityRecord) => Promise<WorkCompletionValues | null> = openWorkCompletionDialog,
): Promise<void> {
  const id = idOf(quotation);
  if (!id) return;
  const values = await ask(quotation);
  if (!values) return;
  const store = quotations();
  const updates = runQuotationCommand(store.getById(id) ?? quotation, 'set-work-completion', { ...values });
  if (updates && Object.keys(updates).length > 0) store.updateItemLocally(id, updates);
  await store.save(id);
}
