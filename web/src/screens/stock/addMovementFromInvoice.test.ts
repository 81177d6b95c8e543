// Adding a purchase line from a supplier invoice over the core's stores: the movement the
// invoice's rule makes, opened in its tab, and the trace when the rule makes none.
import '../../kit/testing/withDom';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { registerEntityListConfigs } from '../../utils/getEntityListConfig';
import { ENTITY_LIST_CONFIGS } from '../../modules/lists/config/ENTITY_LIST_CONFIGS';
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';
import { addMovementFromInvoice } from './addMovementFromInvoice';

const ctx = useNodeCore(['supplierInvoice', 'movement', 'movementType']);
beforeAll(async () => {
  await initKitTexts();
  registerEntityListConfigs(async () => ENTITY_LIST_CONFIGS as unknown as Record<string, { endpoint: string }>);
});
beforeEach(() => useTabsStore.setState({ tabs: [], activeTabId: null }));

const INVOICE = '0190a000-0000-7000-8000-00000000f001';
const store = (name: string) => getStoreByName(name)!;
const put = (fields: Record<string, unknown>) =>
  store('supplierInvoice').addItemsToCache([{ Id: INVOICE, ArticleSupplierId: 'SUP1', AgencyId: 'AG1', InvoiceNumber: 'FA-1', Vat: 20, ...fields }]);

describe('adding a purchase line to a supplier invoice', () => {
  it.each([
    ['without number', { InvoiceNumber: '' }],
    ['without supplier', { ArticleSupplierId: null }],
  ])('%s: traces that the rule made no movement, creates and opens nothing', async (_, fields) => {
    put(fields);
    expect(await addMovementFromInvoice(INVOICE)).toBeNull();
    expect((console.warn as unknown as { mock: { calls: unknown[][] } }).mock.calls.map((c) => c[0])).toContain(
      "[addMovementFromInvoice] la rule n'a pas produit de mouvement (fournisseur ou numéro manquant ?).",
    );
    expect(store('movement').getItems()).toEqual([]);
    expect(useTabsStore.getState().tabs).toEqual([]);
    expect(ctx.server.requests.filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch'))).toEqual([]);
  });

  it('makes a purchase movement of the invoice\'s supplier and agency and opens it', async () => {
    store('movementType').addItemsToCache([
      { Id: 'T-EXIT', Label: 'Sortie de stock' },
      { Id: 'T-BUY', Label: 'Achat' },
    ]);
    put({});
    const id = (await addMovementFromInvoice(INVOICE))!;
    const made = store('movement').getById(id)!;
    expect([made.ArticleSupplierId, made.AgencyId, made.MovementTypeId]).toEqual(['SUP1', 'AG1', 'T-BUY']);
    expect(useTabsStore.getState().activeTabId).toBe(`movement-${id}`);
  });

  it('saves a new invoice first, then makes its movement', async () => {
    store('movementType').addItemsToCache([{ Id: 'T-BUY', Label: 'Achat' }]);
    const supplier = '0190a000-0000-7000-8000-00000000f0a1';
    const created = store('supplierInvoice').createItemLocally({ ArticleSupplierId: supplier, AgencyId: '0190a000-0000-7000-8000-00000000f0a2', InvoiceNumber: 'FA-2', Vat: 20 });
    const id = (await addMovementFromInvoice(created))!;
    expect(ctx.server.requests.filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch')).map((r) => `${r.method} ${r.path}`)).toEqual(['POST supplierinvoice']);
    expect(store('movement').getById(id)!.ArticleSupplierId).toBe(supplier);
  });
});
