// The billing screens' refusals of bad input over the core's stores: a line without its
// document, and the payer's contracts or a contract's devices that the server fails to give.
import '../../kit/testing/withDom';
import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { createSalesLine } from './createSalesLine';
import { addContractLines, loadInvoiceContracts } from './invoiceCommands';

const ctx = useNodeCore(['invoice', 'invoiceLine', 'deliveryNoteLine', 'contract', 'device', 'siteClient']);
const DOC = '0190a000-0000-7000-8000-00000000e001';

describe('a billing line', () => {
  it.each([
    ['invoice', null, 'invoiceId requis pour créer une ligne'],
    ['invoice', '', 'invoiceId requis pour créer une ligne'],
    ['deliveryNote', undefined, 'deliveryNoteId requis pour créer une ligne'],
    ['deliveryNote', '', 'deliveryNoteId requis pour créer une ligne'],
  ] as const)('of a %s without its id (%j) is refused, nothing created', (kind, id, message) => {
    expect(() => createSalesLine(kind, id, { Label: 'Pose' })).toThrow(message);
    expect(getStoreByName(`${kind}Line`)!.getItems()).toEqual([]);
  });

  it.each(['invoice', 'deliveryNote'] as const)('of a %s with its id belongs to it', (kind) => {
    const id = createSalesLine(kind, DOC, { Label: 'Pose' });
    const line = getStoreByName(`${kind}Line`)!.getById(id)!;
    expect([line[`${kind === 'invoice' ? 'Invoice' : 'DeliveryNote'}Id`], line.Label]).toEqual([DOC, 'Pose']);
  });
});

describe("the invoice's contracts", () => {
  it('a failed load is logged and gives none', async () => {
    ctx.server.on((r) => (r.path.endsWith('contract/fetch') ? { status: 500, body: { Message: 'panne' } } : undefined));
    expect(await loadInvoiceContracts({ Id: DOC, PayingClientId: 'C1' })).toEqual([]);
    expect((console.error as unknown as { mock: { calls: unknown[][] } }).mock.calls.map((c) => c[0])).toContain('[invoiceContractCommand] chargement des contrats échoué');
    expect(ctx.server.requests.filter((r) => r.path.endsWith('contract/fetch'))).toHaveLength(1);
  });
});

describe("a contract's devices", () => {
  it('a failed load is logged and the contract lines are still added from the contract', async () => {
    ctx.server.on((r) => (r.path.endsWith('device/fetch') ? { status: 500, body: { Message: 'panne' } } : undefined));
    const invoice = getStoreByName('invoice')!.createItemLocally({ PayingClientId: 'C1', TotalAmountWithoutTax: 0 });
    const contract = getStoreByName('contract')!.createItemLocally({ AmountWithoutTax: 120, Subscription: 'Entretien chaudière' });
    const count = await addContractLines(getStoreByName('invoice')!.getById(invoice)!, contract);
    const errors = (console.error as unknown as { mock: { calls: unknown[][] } }).mock.calls.map((c) => c[0]);
    expect(errors).toContain('[invoiceContractCommand] chargement des appareils échoué');
    expect(ctx.server.requests.filter((r) => r.path.endsWith('device/fetch'))).toHaveLength(1);
    const lines = getStoreByName('invoiceLine')!.getItems().filter((l) => l.InvoiceId === invoice);
    expect(count).toBe(lines.length);
    expect(lines.map((l) => l.Type)).toContain('E');
  });
});
