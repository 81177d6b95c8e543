// The quotation's server commands: the business server does the work and saves it, the page
// learns of the records through the live-data hub. Each checks what the page can see, saves
// the quotation, posts, and reports the outcome once.
import type { EntityRecord } from '../../../core/coreTypes';
import type { ApiActionService } from '../../../data/actions/ApiActionService';
import { getApiActionService } from '../../../data/actions/getApiActionService';
import { toUcaOutcomePendingRoute } from '../../../data/actions/toUcaOutcomePendingRoute';
import type { UcaOutcome } from '../../../data/actions/UcaOutcome';
import { loadByIds } from '../../../data/loading/loadByIds';
import { notify } from '../../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../../kit/outcome/handleUcaOutcome';
import { getEntityListConfig } from '../../../utils/getEntityListConfig';
import { openSheet } from '../../tabs/hooks/useTabNavigation';
import { actionLabel, currentQuotation, idOf, qt, quotationStore, saveQuotationFirst, textOf } from './commandSupport';

/** The action client of the session; without a token the user is told so and nothing is sent. */
export function actionService(label: string): ApiActionService | null {
  try {
    return getApiActionService();
  } catch (error) {
    notify.error(error instanceof Error ? error.message : String(error), label);
    return null;
  }
}

/** Posts a quotation action; a network failure is a refusal without a code. */
export async function postQuotationAction(service: ApiActionService, id: string, action: string, body?: unknown): Promise<UcaOutcome> {
  try {
    return toUcaOutcomePendingRoute(await service.post(`quotation/${encodeURIComponent(id)}/${action}`, body));
  } catch (error) {
    console.error(`[quotation/${action}]`, error);
    return { outcome: 'rejected', errorCode: null, status: 0 };
  }
}

type Check = (quotation: EntityRecord) => string | null;

const mustBeCompleted: Check = (q) => (q.Completed === true ? null : 'actions.notCompleted');
const mustBeCustomerOrder: Check = (q) => (q.CustomerOrder === true ? null : 'actions.notCustomerOrder');
const mustBeSiteFree: Check = (q) => (textOf(q.ConstructionSiteId) ? 'actions.alreadyLinkedToSite' : mustBeCompleted(q));

async function runServerCommand(
  quotation: EntityRecord,
  actionId: string,
  check: Check,
  route: string,
  onOk: (data: unknown, id: string, label: string) => void | Promise<void>,
  confirm?: string,
): Promise<void> {
  const id = idOf(quotation);
  if (!id) return;
  const label = actionLabel(actionId);
  const refusal = check(currentQuotation(quotation));
  if (refusal) {
    notify.warning(qt(refusal), label);
    return;
  }
  if (confirm && !(await notify.confirm(qt(confirm), { title: label }))) return;
  if (!(await saveQuotationFirst(id))) return;
  const service = actionService(label);
  if (!service) return;
  const outcome = await postQuotationAction(service, id, route);
  if (outcome.outcome !== 'ok') {
    handleUcaOutcome(outcome, { label });
    return;
  }
  await onOk(outcome.data, id, label);
}

/** "Envoyer par email": the server sends the completed quotation. */
export function sendQuotationEmail(quotation: EntityRecord): Promise<void> {
  return runServerCommand(quotation, 'sendByEmail', mustBeCompleted, 'send-email', (_data, _id, label) => notify.success(qt('actions.sendEmailDone'), label));
}

/** "Livrer": the server makes the delivery note of the customer order. */
export function deliverQuotation(quotation: EntityRecord): Promise<void> {
  return runServerCommand(quotation, 'createDeliveryNote', mustBeCustomerOrder, 'create-delivery-note', (_data, _id, label) =>
    notify.success(qt('actions.deliverDone'), label),
  );
}

/**
 * "Générer chantier": the server makes a numbered site linked to the completed quotation. The
 * link is written as the server's change, so the quotation shows nothing unsaved; the site is
 * loaded and its sheet opened. An answer without a site id writes and opens nothing.
 */
export function createConstructionSiteFromQuotation(quotation: EntityRecord): Promise<void> {
  return runServerCommand(
    quotation,
    'createConstructionSite',
    mustBeSiteFree,
    'create-construction-site',
    async (data, id, label) => {
      const answer = data !== null && typeof data === 'object' ? (data as Record<string, unknown>) : {};
      const siteId = textOf(answer.constructionSiteId);
      if (!siteId) return;
      quotationStore().applyServerChanges({ [id]: [{ field: 'ConstructionSiteId', value: siteId }] });
      const number = answer.constructionSiteNumber;
      notify.success(qt('actions.createConstructionSiteDone', { number: typeof number === 'number' ? String(number) : (textOf(number) ?? '') }), label);
      await loadByIds('constructionSite', [siteId]).catch(() => undefined);
      const config = await getEntityListConfig('constructionSite').catch(() => undefined);
      if (config?.sheet) await openSheet('constructionSite', siteId);
    },
    'actions.createConstructionSiteConfirm',
  );
}
