// The quotation commands over the core's stores and a fake server: the created-record opener,
// the local commands (what the rule made, the tab opened, the refusals) and the server
// commands (the posted route, the outcomes, the site link written as the server's change).
import '../../../kit/testing/withDom';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { promptModal } from '../../../kit/dialogs/promptModal';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { registerEntityListConfigs } from '../../../utils/getEntityListConfig';
import { ENTITY_LIST_CONFIGS } from '../../lists/config/ENTITY_LIST_CONFIGS';
import { uniqueNonNull } from '../../salesCommands/uniqueNonNull';
import { openCreatedRecord } from '../../salesCommands/openCreatedRecord';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import { createAdvanceInvoice, createAppointmentFromQuotation, createPaymentReceipt, duplicateQuotation } from './localCommands';
import { createConstructionSiteFromQuotation, deliverQuotation, sendQuotationEmail } from './serverCommands';

const ctx = useNodeCore(['quotation', 'quotationLine', 'paymentReceipt', 'paymentReceiptDetail', 'appointment', 'reference', 'invoice', 'invoiceLine', 'vat', 'siteClient', 'constructionSite']);
beforeAll(async () => {
  await initKitTexts();
  registerEntityListConfigs(async () => ENTITY_LIST_CONFIGS);
});
const Q = '0190a000-0000-7000-8000-00000000b001';
const store = (name: string) => getStoreByName(name)!;
const quotation = () => store('quotation').getById(Q)!;
const writes = () => ctx.server.requests.filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch'));

beforeEach(() => {
  useTabsStore.setState({ tabs: [], activeTabId: null });
  ctx.server.on((r) => (r.path.endsWith('/fetch') && !ctx.server.tables.has(r.path.split('/')[0]!) ? { status: 200, body: { Page: 1, PageSize: 500, TotalItems: 0, TotalPages: 0, Data: [] } } : undefined));
});

const put = (fields: Record<string, unknown>) => store('quotation').addItemsToCache([{ Id: Q, QuotationNumber: 'D-7', AgencyId: 'AG1', ...fields }]);

describe('the created-record opener', () => {
  it('traces a rule that made nothing, an entity without a sheet, and opens the sheet of the others', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(await openCreatedRecord('createPaymentReceipt', {}, 'paymentReceipt')).toBeNull();
    expect(await openCreatedRecord('createPaymentReceipt', null, 'paymentReceipt')).toBeNull();
    expect(await openCreatedRecord('x', { _createdId: 'S1' }, 'siteClient')).toBeNull();
    expect(warn.mock.calls.map((c) => c[0])).toEqual([
      "[createPaymentReceipt] la rule n'a pas produit d'entité (pré-condition non satisfaite ?).",
      "[createPaymentReceipt] la rule n'a pas produit d'entité (pré-condition non satisfaite ?).",
      "[x] entité 'siteClient' créée localement (Id=S1), mais pas de sheet configurée côté front.",
    ]);
    expect(useTabsStore.getState().tabs).toEqual([]);
    store('paymentReceipt').addItemsToCache([{ Id: 'R1' }]);
    expect(await openCreatedRecord('y', { _createdId: 'R1', _createdEntity: 'paymentReceipt' })).toBe('R1');
    const tab = useTabsStore.getState().tabs[0]!;
    expect([tab.id, tab.title, tab.closable, tab.props, useTabsStore.getState().activeTabId]).toEqual(['paymentreceipt-R1', 'Nouvel encaissement', true, { entityId: 'R1' }, 'paymentreceipt-R1']);
  });

  it.each([
    [[], []],
    [[null, undefined], []],
    [['a', null, 'b', 'a', undefined, 'c', 'b'], ['a', 'b', 'c']],
  ])('uniqueNonNull %j', (values, expected) => expect(uniqueNonNull(values as (string | null | undefined)[])).toEqual(expected));

  it('promptModal removes its root before it resolves, with the result or with nothing', async () => {
    const before = document.body.childElementCount;
    let seenWhenResolved = -1;
    const confirmed = promptModal<number>(({ resolve }) => {
      queueMicrotask(() => resolve(42));
      return <div data-probe />;
    }).then((v) => {
      seenWhenResolved = document.body.childElementCount;
      return v;
    });
    expect(await confirmed).toBe(42);
    expect(seenWhenResolved).toBe(before);
    expect(await promptModal<number>(({ cancel }) => (queueMicrotask(cancel), null))).toBeUndefined();
    expect(document.body.childElementCount).toBe(before);
  });
});

describe('the down payment', () => {
  it.each([
    ['requested 1,000 of 1,200 with 300 received', 1000, 900],
    ['requested 500', 500, 500],
  ])('%s gives a receipt of the smaller amount and opens it', async (_case, requested, amount) => {
    put({ CustomerOrder: true, TotalAmountIncludingTax: 1200, Deposit: 300, RequestedDeposit: requested, PayingClientId: 'P1' });
    await createPaymentReceipt(quotation());
    const receipt = store('paymentReceipt').getItems()[0]!;
    expect(receipt.Amount).toBe(amount);
    expect(store('paymentReceiptDetail').getItems().map((d) => [d.QuotationId, d.Amount])).toEqual([[Q, amount]]);
    expect(useTabsStore.getState().tabs.map((t) => [t.id, t.title])).toEqual([[`paymentreceipt-${String(receipt.Id)}`, 'Nouvel encaissement']]);
    expect(writes()).toEqual([]);
  });

  it('not a customer order warns under the action label, saves and creates nothing', async () => {
    put({ CustomerOrder: false, TotalAmountIncludingTax: 1200, RequestedDeposit: 300, PayingClientId: 'P1' });
    const warning = vi.spyOn(notify, 'warning').mockImplementation(() => undefined);
    const save = vi.spyOn(store('quotation'), 'save');
    await createPaymentReceipt(quotation());
    expect(warning).toHaveBeenCalledWith('Le devis doit être passé en commande client.', 'Acompte');
    expect(save).not.toHaveBeenCalled();
    expect(store('paymentReceipt').getItems()).toEqual([]);
  });

  it('a save the server failed runs no rule and posts nothing', async () => {
    put({ CustomerOrder: true, TotalAmountIncludingTax: 1200, RequestedDeposit: 300, PayingClientId: 'P1' });
    vi.spyOn(store('quotation'), 'save').mockRejectedValue(new Error('Erreur de sauvegarde'));
    const run = vi.spyOn(store('quotation'), 'run');
    await createPaymentReceipt(quotation());
    expect(run.mock.calls.filter((c) => c[0] === 'executeCommandRule')).toEqual([]);
    expect(store('paymentReceipt').getItems()).toEqual([]);
  });
});

describe('the appointment', () => {
  it.each([
    ['the first reference by id, one marked for deletion skipped', [{ Id: 'r2', Label: 'Deux' }, { Id: 'r0', Label: 'Zéro', deleted: true }, { Id: 'r1', Label: 'Un' }], { Description: 'Chaudière', Name: 'N' }, 'Un', 'Chaudière'],
    ['no reference, no description', [], { Description: '', Name: 'Nom' }, null, 'Nom'],
    ['an empty first label, nothing to comment', [{ Id: 'r1', Label: '' }, { Id: 'r2', Label: 'Deux' }], {}, null, null],
  ])('%s', async (_case, references, texts, yourReference, comment) => {
    put({ SiteClientId: 'SC1', ...texts });
    store('reference').addItemsToCache(references.map(({ deleted: _d, ...r }) => ({ ...r, QuotationId: Q })));
    for (const r of references) if ('deleted' in r) store('reference').markForDeletion(r.Id);
    await createAppointmentFromQuotation(quotation());
    const appointment = store('appointment').getItems()[0]!;
    expect([appointment.QuotationId, appointment.SiteClientId, appointment.YourReference, appointment.AppointmentComment]).toEqual([Q, 'SC1', yourReference, comment]);
    expect(useTabsStore.getState().activeTabId).toBe(`appointment-${String(appointment.Id)}`);
  });
});

describe('the advance invoice', () => {
  it('HT 340 at 20 % and 720 at 10 % with 300 requested: two lines of a quarter each, after the dialog', async () => {
    store('vat').addItemsToCache([{ Id: 'V20', Vat1: 20 }, { Id: 'V10', Vat1: 10 }]);
    put({ CustomerOrder: true, TotalAmountIncludingTax: 1200, RequestedDeposit: 300 });
    store('quotationLine').addItemsToCache([
      { Id: 'L1', QuotationId: Q, Type: 'P', Quantity: 1, SalePrice: 340, NetPrice: 340, Amount: 340, VatId: 'V20', Position: 'a0', Level: 0 },
      { Id: 'L2', QuotationId: Q, Type: 'M', Quantity: 1, SalePrice: 720, NetPrice: 720, Amount: 720, VatId: 'V10', Position: 'a1', Level: 0 },
    ]);
    const ask = vi.fn(async () => ({ date: '2026-05-04' }));
    await createAdvanceInvoice(quotation(), ask);
    expect(ask).toHaveBeenCalledTimes(1);
    const invoice = store('invoice').getItems()[0]!;
    expect([invoice.AdvanceInvoice, invoice.Date, invoice.AdvanceInvoiceAmount]).toEqual([true, '2026-05-04', 300]);
    const lines = store('invoiceLine').getItems().filter((l) => l.InvoiceId === invoice.Id);
    expect(lines.map((l) => [l.TotalAmount, l.VatId, l.Label])).toEqual([
      [85, 'V20', 'Acompte sur devis D-7'],
      [180, 'V10', 'Acompte sur devis D-7'],
    ]);
    expect(useTabsStore.getState().activeTabId).toBe(`invoice-${String(invoice.Id)}`);
  });

  it('a closed dialog saves and creates nothing', async () => {
    put({ CustomerOrder: true, TotalAmountIncludingTax: 1200, RequestedDeposit: 300 });
    const save = vi.spyOn(store('quotation'), 'save');
    await createAdvanceInvoice(quotation(), async () => undefined);
    expect(save).not.toHaveBeenCalled();
    expect(store('invoice').getItems()).toEqual([]);
  });
});

describe('the duplicate', () => {
  it('keeps the composite tree with fresh ids and no number, in the agency chosen', async () => {
    put({ Completed: true, CustomerOrder: true });
    ctx.server.table('quotation', [{ Id: Q, QuotationNumber: 'D-7', AgencyId: 'AG1', Completed: true, CustomerOrder: true }]);
    ctx.server.table('quotationline', [
      { Id: 'C', QuotationId: Q, Type: 'O', Level: 0, Position: 'a0', ParentId: null },
      { Id: 'K', QuotationId: Q, Type: 'P', Level: 1, Position: 'a0', ParentId: 'C', InvoicedQuantity: 2 },
    ]);
    await duplicateQuotation(quotation(), async () => ({ agencyId: 'AG2', date: '2026-06-01' }));
    const copy = store('quotation').getItems().find((q) => q.Id !== Q)!;
    expect([copy.QuotationNumber ?? null, copy.AgencyId, copy.Date?.toString().slice(0, 10), copy.Completed]).toEqual([null, 'AG2', '2026-06-01', false]);
    const lines = store('quotationLine').getItems().filter((l) => l.QuotationId === copy.Id);
    const composite = lines.find((l) => l.Type === 'O')!;
    const component = lines.find((l) => l.Type === 'P')!;
    expect([composite.Id === 'C', component.Id === 'K', component.ParentId, component.InvoicedQuantity]).toEqual([false, false, composite.Id, 0]);
    expect(useTabsStore.getState().activeTabId).toBe(`quotation-${String(copy.Id)}`);
  });
});

describe('the server commands', () => {
  const route = (action: string) => `quotation/${Q}/${action}`;

  it('"Générer chantier" links the site as the server\'s change and opens it; a second time it refuses without a request', async () => {
    put({ Completed: true });
    vi.spyOn(notify, 'confirm').mockResolvedValue(true);
    const success = vi.spyOn(notify, 'success').mockImplementation(() => undefined);
    const warning = vi.spyOn(notify, 'warning').mockImplementation(() => undefined);
    ctx.server.on((r) => (r.path === route('create-construction-site') ? { status: 200, body: { constructionSiteId: 'CS9', constructionSiteNumber: 'CH-12' } } : undefined));
    ctx.server.table('constructionsite', [{ Id: 'CS9', ConstructionSiteNumber: 'CH-12' }]);
    await createConstructionSiteFromQuotation(quotation());
    expect(success).toHaveBeenCalledWith('Le chantier CH-12 a été créé et lié au devis.', 'Générer chantier');
    expect(quotation().ConstructionSiteId).toBe('CS9');
    expect(store('quotation').isItemModified(Q)).toBe(false);
    expect(useTabsStore.getState().tabs.map((t) => [t.id, t.title])).toEqual([['constructionsite-CS9', 'CH-12']]);
    const posted = ctx.server.requestsTo(route('create-construction-site')).length;
    await createConstructionSiteFromQuotation(quotation());
    expect(warning).toHaveBeenCalledWith('Le devis est déjà lié à un chantier.', 'Générer chantier');
    expect(ctx.server.requestsTo(route('create-construction-site'))).toHaveLength(posted);
  });

  it('an ok answer without a site id writes and opens nothing', async () => {
    put({ Completed: true });
    vi.spyOn(notify, 'confirm').mockResolvedValue(true);
    ctx.server.on((r) => (r.path === route('create-construction-site') ? { status: 200, body: {} } : undefined));
    await createConstructionSiteFromQuotation(quotation());
    expect(quotation().ConstructionSiteId ?? null).toBeNull();
    expect(useTabsStore.getState().tabs).toEqual([]);
  });

  it.each([
    ['501', 501, undefined, 'info', 'Fonctionnalité indisponible'],
    ['404 of a route still missing', 404, undefined, 'info', 'Fonctionnalité indisponible'],
    ['a refusal with a code', 409, { ErrorCode: 'X' }, 'error', "L'opération a été refusée par le serveur (code X)."],
  ])('"Livrer" answered %s', async (_case, status, body, kind, text) => {
    put({ CustomerOrder: true });
    ctx.server.on((r) => (r.path === route('create-delivery-note') ? { status, body } : undefined));
    const shown = vi.spyOn(notify, kind as 'info' | 'error').mockImplementation(() => undefined);
    await deliverQuotation(quotation());
    expect(ctx.server.requestsTo(route('create-delivery-note')).map((r) => r.body)).toEqual([undefined]);
    const [message, title] = shown.mock.calls[0]!;
    expect(`${message} ${title}`).toContain(text);
    expect(`${message} ${title}`).toContain(kind === 'info' ? 'Livrer' : 'code X');
  });

  it.each([
    ['sending a quotation not completed', sendQuotationEmail, { Completed: false }, 'Le devis doit être terminé.', 'Envoyer par email'],
    ['delivering a quotation not ordered', deliverQuotation, { CustomerOrder: false }, 'Le devis doit être passé en commande client.', 'Livrer'],
    ['a site from a quotation not completed', createConstructionSiteFromQuotation, { Completed: false }, 'Le devis doit être terminé.', 'Générer chantier'],
  ])('%s warns and posts nothing', async (_case, command, fields, message, title) => {
    put(fields);
    const warning = vi.spyOn(notify, 'warning').mockImplementation(() => undefined);
    await command(quotation());
    expect(warning).toHaveBeenCalledWith(message, title);
    expect(writes()).toEqual([]);
  });

  it('"Envoyer par email" posts no body and says it was sent', async () => {
    put({ Completed: true });
    ctx.server.on((r) => (r.path === route('send-email') ? { status: 200, body: {} } : undefined));
    const success = vi.spyOn(notify, 'success').mockImplementation(() => undefined);
    await sendQuotationEmail(quotation());
    expect(ctx.server.requestsTo(route('send-email')).map((r) => [r.method, r.body])).toEqual([['POST', undefined]]);
    expect(success).toHaveBeenCalledWith('Le devis a été envoyé par email.', 'Envoyer par email');
  });

  it('a quotation without an id returns at once', async () => {
    await Promise.all([sendQuotationEmail({}), deliverQuotation({}), createConstructionSiteFromQuotation({}), createPaymentReceipt({}), createAdvanceInvoice({}, async () => ({ date: '2026-01-01' }))]);
    expect(ctx.server.requests).toEqual([]);
  });
});
