// The client's actions, from its sheet's banner and from the client list: calls and
// appointments made locally by the rules and opened in their own tabs, the contracts billed
// one by one, the coordinates of the primary site computed by the server, and the actions
// this version does not carry.
import i18next from 'i18next';
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import type { ApiActionService } from '../../data/actions/ApiActionService';
import { getApiActionService } from '../../data/actions/getApiActionService';
import { toUcaOutcome } from '../../data/actions/toUcaOutcome';
import { toUcaOutcomePendingRoute } from '../../data/actions/toUcaOutcomePendingRoute';
import type { UcaOutcome } from '../../data/actions/UcaOutcome';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { reportNotMigrated } from '../../kit/outcome/reportNotMigrated';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { getEntityListConfig } from '../../utils/getEntityListConfig';
import { formatAmount } from '../../utils/formatAmount';
import { interfaceLocale } from '../../kit/fields/interfaceLocale';
import { openPeriodicGenerationModal } from './openPeriodicGenerationModal';
import * as coreOps from '../../modules/clientPanels/coreOps';

const t = (key: string, options?: Record<string, unknown>) => i18next.t(`clientSheet:${key}`, options) as string;
const store = (endpoint: string) => getStoreByName(endpoint)!;

const idOf = (record: EntityRecord | null | undefined): string | null =>
  record && typeof record.Id === 'string' && record.Id !== '' ? record.Id : null;
const text = (v: unknown) => (typeof v === 'string' ? v : v === null || v === undefined ? '' : String(v));
const and = (...conditions: unknown[]): FilterGroup => ({ Operator: 'AND', Conditions: conditions } as FilterGroup);
const rule = (field: string, value: string) => ({ Rule: { [field]: value } });

/** A record id as one segment of an action route. */
const segment = (id: string) => encodeURIComponent(id);

/**
 * Saves the client before an action that reads it on the server or through its links. A
 * save refused by validation lets the action go on (the store said why); a failed save ends
 * it (the store showed the error): answers false then.
 */
async function saveClient(id: string): Promise<boolean> {
  try {
    await store('client').save(id);
    return true;
  } catch {
    return false;
  }
}

/** The action client of the session; without a token the user is told so and nothing is sent. */
function actionService(label: string): ApiActionService | null {
  try {
    return getApiActionService();
  } catch (error) {
    notify.error(error instanceof Error ? error.message : String(error), label);
    return null;
  }
}

/** The id of the link to the client's primary site: from the cache, else asked of the server. */
export async function findPrimarySiteClientId(client: EntityRecord): Promise<string | null> {
  const id = idOf(client);
  const siteId = text(client.SiteId);
  if (!id || siteId === '') return null;
  const links = store('siteClient');
  const cached = links.getItems().find((l) => l.ClientId === id && l.SiteId === siteId);
  if (cached) return String(cached.Id);
  const answer = await links.getAll(1, 1, and(rule('ClientId', id), rule('SiteId', siteId)));
  return answer.itemIds[0] ?? null;
}

/** A contract the billing action may bill: active and not cancelled. */
export function isContractBillable(contract: EntityRecord): boolean {
  return contract.Active === true && (contract.CancellationDate === null || contract.CancellationDate === undefined || contract.CancellationDate === '');
}

/** What billing one contract ended with: a period the server had already billed names the invoice that billed it. */
export type ContractBillOutcome = UcaOutcome | { outcome: 'already-billed'; invoiceNumber: string; nextInvoiceDate: string | null };

/** Bills one contract on the server. */
export async function postContractBill(service: ApiActionService, contractId: string): Promise<ContractBillOutcome> {
  const answer = await service.post(`contract/${segment(contractId)}/bill`);
  if (!answer.ok && answer.errorCode === 'ContractAlreadyBilled') {
    const next = text(answer.refusal?.NextInvoiceDate);
    return { outcome: 'already-billed', invoiceNumber: text(answer.refusal?.InvoiceNumber), nextInvoiceDate: next === '' ? null : next };
  }
  return toUcaOutcome(answer);
}

/** Reports a contract billing that did not make an invoice, the period already billed as a warning naming its invoice. */
export function reportContractBillOutcome(outcome: Exclude<ContractBillOutcome, { outcome: 'ok' }>, label: string): void {
  if (outcome.outcome !== 'already-billed') {
    handleUcaOutcome(outcome, { label });
    return;
  }
  const date = /^(\d{4})-(\d{2})-(\d{2})/.exec(outcome.nextInvoiceDate ?? '');
  const key = date ? 'contractSheet:messages.alreadyBilledUntil' : 'contractSheet:messages.alreadyBilled';
  notify.warning(i18next.t(key, { invoice: outcome.invoiceNumber, date: date ? `${date[3]}/${date[2]}/${date[1]}` : '' }) as string, label);
}

/** Opens the sheet of a record the rules just created, or says in the console why not. */
async function openCreated(prefix: string, answer: { _createdId?: unknown } | null, endpoint: string): Promise<void> {
  const created = answer?._createdId;
  if (typeof created !== 'string' || created === '') {
    console.warn(`[${prefix}] la rule n'a pas produit d'entité (pré-condition non satisfaite ?).`);
    return;
  }
  const config = await getEntityListConfig(endpoint).catch(() => undefined);
  if (!config?.sheet) {
    console.warn(`[${prefix}] entité '${endpoint}' créée localement (Id=${created}), mais pas de sheet configurée côté front.`);
    return;
  }
  await openSheet(endpoint, created);
}

export async function createCallFromClient(client: EntityRecord): Promise<void> {
  const id = idOf(client);
  if (id && !(await saveClient(id))) return;
  const current = (id && store('client').getById(id)) || client;
  const siteClientId = await findPrimarySiteClientId(current);
  const answer = store('client').run((endpoint) => coreOps.executeCommandRule(endpoint, current, 'create-call-from-client', { siteClientId }));
  await openCreated('createCallFromClient', answer, 'call');
}

export async function createAppointmentFromClient(client: EntityRecord): Promise<void> {
  const id = idOf(client);
  if (!id) return;
  if (!(await saveClient(id))) return;
  const title = t('actions.createAppointment');
  const current = store('client').getById(id) ?? client;
  const siteClientId = await findPrimarySiteClientId(current);
  if (!siteClientId) {
    notify.warning(t('messages.noPrimarySite'), title);
    return;
  }
  await store('anomaly').getAll(500, 1, and(rule('ClientId', id)));
  const block = coreOps.checkAppointmentClientBlocked(siteClientId);
  if (block.blocked) {
    notify.warning(t(block.reason === 'untreated-anomaly' ? 'messages.untreatedAnomaly' : 'messages.clientBlocked'), title);
    return;
  }
  const link = store('siteClient').getById(siteClientId);
  if (!link) return;
  const answer = store('siteClient').run((endpoint) => coreOps.executeCommandRule(endpoint, link, 'create-appointment-from-site-client', null));
  await openCreated('createAppointmentFromClient', answer, 'appointment');
}

export async function billContractsFromClient(client: EntityRecord): Promise<void> {
  const id = idOf(client);
  if (!id) return;
  if (!(await saveClient(id))) return;
  const label = t('actions.billContracts');
  const links = store('siteClient');
  const linkIds = new Set(links.getItems().filter((l) => l.ClientId === id).map((l) => String(l.Id)));
  for (const linkId of (await links.getAll(500, 1, and(rule('ClientId', id)))).itemIds) linkIds.add(linkId);
  let contracts: EntityRecord[] = [];
  if (linkIds.size > 0) {
    const { data } = await store('contract').fetchRaw({ pageSize: 500, page: 1, filterTree: and(rule('SiteClientId', [...linkIds].join(','))) });
    contracts = data.filter((c) => linkIds.has(text(c.SiteClientId)) && isContractBillable(c));
  }
  if (contracts.length === 0) {
    notify.warning(t('messages.noBillableContract'), label);
    return;
  }
  const service = actionService(label);
  if (!service) return;
  let billed = 0;
  let skipped = 0;
  for (const contract of contracts) {
    const outcome = await postContractBill(service, String(contract.Id));
    // A contract whose period is billed already has nothing to bill now: the others go on.
    if (outcome.outcome === 'already-billed') {
      skipped += 1;
      continue;
    }
    if (outcome.outcome !== 'ok') {
      // Those billed before stay billed; the refusal alone is reported.
      reportContractBillOutcome(outcome, label);
      return;
    }
    billed += 1;
  }
  if (skipped > 0) notify.info(t('messages.contractsBilledSkipping', { count: billed, skipped }), label);
  else notify.success(t('messages.contractsBilled', { count: billed }), label);
}

export function planPeriodicMaintenanceFromClient(client: EntityRecord): void {
  const id = idOf(client);
  openPeriodicGenerationModal(id ? { clientId: id } : {});
}

export async function geolocateClient(client: EntityRecord, force = false): Promise<void> {
  const id = idOf(client);
  if (!id) return;
  const clients = store('client');
  if (clients.isDirty(id) && !(await saveClient(id))) return;
  const label = t('actions.geolocate');
  const service = actionService(label);
  if (!service) return;
  const outcome = toUcaOutcome(await service.post('client/geolocate', { ClientIds: [id], Force: force }));
  handleUcaOutcome(outcome, {
    label,
    onOk: (data) => {
      const result = coreOps.clientGeolocationOutcome(data, id);
      notify[result.kind](t(`messages.${result.message}`), label);
    },
  });
}

export function reassignClientData(): void {
  reportNotMigrated(t('actions.reassignClientData'));
}

export function changeOccupant(): void {
  reportNotMigrated(t('actions.changeOccupant'));
}

/** "C.A. annuels": the client's turnover year by year, as the server sums it. */
export async function annualTurnover(client: EntityRecord): Promise<void> {
  const id = idOf(client);
  if (!id) return;
  const label = t('actions.annualTurnover');
  const service = actionService(label);
  if (!service) return;
  const outcome = toUcaOutcomePendingRoute(await service.post(`client/${segment(id)}/annual-turnover`));
  handleUcaOutcome(outcome, {
    label,
    onOk: (data) => {
      const lines = coreOps.clientAnnualTurnoverLines(data);
      notify.info(lines.length === 0 ? t('messages.noTurnover') : lines.map((l) => t('messages.turnoverLine', { year: l.year, amount: Number.isFinite(Number(l.amount)) && l.amount !== '' ? formatAmount(Number(l.amount), 'EUR', interfaceLocale()) : l.amount })).join('\n'), label);
    },
  });
}

/** Copies the client's IBAN and BIC onto its direct-debit receipts not yet exported. */
export async function propagateClientIban(client: EntityRecord): Promise<void> {
  const id = idOf(client);
  if (!id) return;
  const label = t('actions.propagateIban');
  if (!(await notify.confirm(t('messages.propagateIbanConfirm'), { title: label }))) return;
  if (!(await saveClient(id))) return;
  const service = actionService(label);
  if (!service) return;
  const outcome = toUcaOutcome(await service.post(`client/${segment(id)}/propagate-iban`));
  handleUcaOutcome(outcome, {
    label,
    onOk: (data) => {
      const count = Number((data as { updatedCount?: unknown } | null)?.updatedCount ?? 0);
      if (count === 0) notify.info(t('messages.noReceiptToUpdate'), label);
      else notify.success(t('messages.receiptsUpdated', { count }), label);
    },
  });
}
