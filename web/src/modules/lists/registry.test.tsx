// The list registry against the core's list keys, its titles and flags, toolbar actions judged
// by the lock engine, creation from the list page, and the server-scoped tables' cache and tabs.
import { Window } from 'happy-dom';
import i18next from 'i18next';
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { boardTables } from '../board/utils/boardTables';
import { useAuthStore } from '../session/state/useAuthStore';
import { PageCache } from './state/PageCache';
import { TableDataContext } from '../tables/server/TableDataContext';
import { useServerTableData } from '../tables/server/useServerTableData';
import { col } from '../tables/server/col';
import { SwitchTableTabs } from '../tables/server/SwitchTableTabs';
import { ARTICLE_HISTORY_TABLES } from '../tables/server/articleHistory/ARTICLE_HISTORY_TABLES';
import { underGuaranteeCellTemplate } from '../tables/server/articleHistory/underGuaranteeCellTemplate';
import { useTabsStore } from '../tabs/state/useTabsStore';
import { ENTITY_LIST_CONFIGS } from './config/ENTITY_LIST_CONFIGS';
import { listActionHandlers } from './state/listActionHandlers';
import { toolbarActionToExtraButton } from './utils/toolbarActionToExtraButton';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const ctx = useNodeCore(['client', 'invoiceLine', 'quotationLine', 'article']);
let root: Root | undefined;
beforeAll(() => initKitTexts());
const uuid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;

beforeEach(() => {
  const dom = new Window();
  vi.stubGlobal('window', dom);
  vi.stubGlobal('document', dom.document);
  vi.stubGlobal('navigator', dom.navigator);
  useAuthStore.setState({ user: { id: uuid(9000), username: 'claire', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' } });
  useTabsStore.getState().reset();
});

afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
});

async function mount(node: ReactNode): Promise<void> {
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(node);
  });
}

describe('list registry', () => {
  it('has one entry per list key of the core, in the core order, each keyed by its endpoint', () => {
    expect(Object.keys(ENTITY_LIST_CONFIGS)).toEqual(boardTables.entityListKeys());
    for (const [key, config] of Object.entries(ENTITY_LIST_CONFIGS)) expect(config.endpoint).toBe(key);
  });

  it.each([
    ['device', { allowCreate: false, allowDelete: false, allowSave: undefined }],
    ['accountingEntry', { allowCreate: false, allowDelete: false, allowSave: false }],
    ['planning', { allowCreate: undefined, allowDelete: false, allowSave: false }],
    ['client', { allowCreate: undefined, allowDelete: undefined, allowSave: undefined }],
  ])('%s lists offer what their flags allow', (key, flags) => {
    const c = ENTITY_LIST_CONFIGS[key]!;
    expect({ allowCreate: c.allowCreate, allowDelete: c.allowDelete, allowSave: c.allowSave }).toEqual(flags);
  });

  it('gives no sheet to the anomaly, accounting entry and site-client lists only', () => {
    const without = Object.values(ENTITY_LIST_CONFIGS)
      .filter((c) => c.sheet === null)
      .map((c) => c.endpoint);
    expect(without).toEqual(['anomaly', 'accountingEntry', 'siteClient']);
  });

  it.each([
    ['guarantee', { DocketNumber: 0 }, 'Bordereau 0'],
    ['guarantee', { DocketNumber: null }, 'Nouvelle garantie'],
    ['article', { Reference: 'A1', Label: 'Vis' }, 'A1 - Vis'],
    ['article', { Reference: '', Label: '' }, 'Nouvel article'],
    ['technicianUnavailability', { StartDatetime: '2026-03-05T08:00:00' }, '05/03/2026'],
    ['device', { SerialNumber: null, Id: 'd1' }, 'Appareil d1'],
    ['siteClient', { Id: 's9' }, 'Site-Client s9'],
    ['client', { Reference: '' }, 'Nouveau client'],
    ['purchase', { ArticleId: 'missing' }, 'Nouvel achat'],
  ])('titles a %s sheet from %o as "%s"', (key, record, title) => {
    expect(ENTITY_LIST_CONFIGS[key]!.getSheetTitle(record as EntityRecord)).toBe(title);
  });
});

describe('toolbar actions', () => {
  const action = (id: string) => ENTITY_LIST_CONFIGS.client!.toolbarActions!.find((a) => a.id === id)!;

  it('disables an action the lock machine refuses and gives the refusal as its reason, keeping its name', () => {
    getStoreByName('client')!.addItemsToCache([
      { Id: uuid(1), Reference: 'C1', UnderContract: false },
      { Id: uuid(2), Reference: 'C2', UnderContract: true },
    ]);
    const store = getStoreByName('client')!;
    const plan = action('plan-periodic-maintenance');
    const refused = toolbarActionToExtraButton(plan, 'client', [store.getById(uuid(1))!], { filterTree: null });
    expect(refused).toMatchObject({ disabled: true, tooltip: 'Planifier entretien périodique', reason: 'Client hors contrat' });
    const allowed = toolbarActionToExtraButton(plan, 'client', [store.getById(uuid(2))!], { filterTree: null });
    expect(allowed).toMatchObject({ disabled: false, tooltip: 'Planifier entretien périodique', reason: undefined });
  });

  it.each([
    ['no row', 0, true],
    ['one row', 1, false],
    ['two rows', 2, true],
  ])('a client action with %s selected is disabled: %s', (_label, count, disabled) => {
    const rows = [{ Id: uuid(3), Reference: 'C3' }, { Id: uuid(4), Reference: 'C4' }].slice(0, count);
    getStoreByName('client')!.addItemsToCache(rows);
    expect(toolbarActionToExtraButton(action('geolocate'), 'client', rows as EntityRecord[], { filterTree: null }).disabled).toBe(disabled);
  });

  it('names every action from the text tables, so that Spanish reads no French default', async () => {
    const tooltips = () =>
      Object.entries(ENTITY_LIST_CONFIGS).flatMap(([key, config]) => (config.toolbarActions ?? []).map((a) => [`${key}.${a.id}`, a.tooltip] as const));
    const french = new Map(tooltips());
    await i18next.changeLanguage('es');
    try {
      expect(tooltips().filter(([id, text]) => text === french.get(id)).map(([id, text]) => `${id}: ${text}`)).toEqual([]);
    } finally {
      await i18next.changeLanguage('fr');
    }
  });

  it('runs the registered handler with the records and the filter tree', async () => {
    const seen: unknown[] = [];
    listActionHandlers.register('movement', 'markReservationsPrepared', (records, context) => void seen.push(records.length, context.filterTree));
    const def = ENTITY_LIST_CONFIGS.movement!.toolbarActions![0]!;
    const tree = { Operator: 'AND' as const, Conditions: [{ Rule: { Reserved: 'true' } }] };
    const button = toolbarActionToExtraButton(def, 'movement', [], { filterTree: tree });
    expect(button.disabled).toBe(false);
    button.onClick();
    expect(seen).toEqual([0, tree]);
  });
});

describe('server-scoped tables', () => {
  const catalogue = { columns: [col('invoice.InvoiceNumber', 'text', 110), col('Label', 'text', 220), col('Quantity', 'number', 80)] };
  let table: ReturnType<typeof useServerTableData>;
  function Table({ scope }: { scope: unknown[] | undefined }) {
    table = useServerTableData('invoiceLine', catalogue, scope, []);
    return null;
  }
  const lines = (article: string, n: number) => Array.from({ length: n }, (_, i) => ({ Id: uuid(100 + i), ArticleId: article, Label: `L${i}`, Quantity: 1 }));

  it('asks the scope first, aligns numbers right, and refreshes by forgetting only its own entity\'s pages', async () => {
    ctx.server.table('invoiceLine', lines('a1', 3));
    const cache = new PageCache();
    cache.set('quotationLine|null|null|p1', { itemIds: [], currentPage: 1, totalPages: 1, totalItems: 0 });
    await mount(
      <TableDataContext.Provider value={cache}>
        <Table scope={[{ Rule: { ArticleId: 'a1' } }]} />
      </TableDataContext.Provider>,
    );
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    const fetches = () => ctx.server.requests.filter((r) => r.path === 'invoiceline/fetch');
    expect(fetches()).toHaveLength(1);
    expect((fetches()[0]!.body as { Filters: unknown }).Filters).toEqual({ Operator: 'AND', Conditions: [{ Rule: { ArticleId: 'a1' } }] });
    expect(table.pagination.displayedItemIds).toHaveLength(3);
    expect(table.columns.map((c) => [c.key, c.align, c.editable])).toEqual([
      ['invoice.InvoiceNumber', 'left', false],
      ['Label', 'left', false],
      ['Quantity', 'right', false],
    ]);
    expect(cache.keys().some((k) => k.startsWith('invoiceLine|'))).toBe(true);
    await act(async () => table.onRefresh());
    expect(fetches()).toHaveLength(2);
    expect(cache.has('quotationLine|null|null|p1')).toBe(true);
  });

  it('shows no row and asks nothing without a scope', async () => {
    await mount(<Table scope={undefined} />);
    expect(table.pagination.displayedItemIds).toEqual([]);
    expect(ctx.server.requests.filter((r) => r.path.endsWith('/fetch'))).toHaveLength(0);
  });

  it('answers a tab shown again from the group\'s page cache', async () => {
    ctx.server.table('invoiceLine', lines('a2', 2));
    ctx.server.table('quotationLine', [{ Id: uuid(300), ArticleId: 'a2', Label: 'Q' }]);
    const tabs = ARTICLE_HISTORY_TABLES.filter((t) => t.id === 'factures' || t.id === 'devis').map((config) => ({
      id: config.id,
      label: config.id,
      render: (scope: string) => <Probe key={config.id} use={() => config.useTable(scope)} />,
    }));
    await mount(<SwitchTableTabs tabs={tabs} scope="a2" defaultTabId="nope" />);
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    const click = async (id: string) =>
      act(async () => {
        (document.querySelector(`[data-tab-id="${id}"]`) as HTMLElement).click();
        await new Promise((r) => setTimeout(r, 0));
      });
    await click('devis');
    await click('factures');
    await click('devis');
    const count = (p: string) => ctx.server.requests.filter((r) => r.path === p).length;
    expect([count('invoiceline/fetch'), count('quotationline/fetch')]).toEqual([1, 1]);
  });

  it.each([
    ['factures', 'invoiceLine', 'invoice.Date invoice.InvoiceNumber invoice.Name Label Quantity UnitSalePrice Discount TotalAmount', 'date invoiceNumber name label quantity unitSalePrice discount totalAmount'],
    ['interventions', 'appointmentLine', 'appointment.StartDatetime appointment.AppointmentNumber Label Quantity UnitNetPrice Invoice', 'date appointmentNumber label quantity unitNetPrice invoice'],
    ['garantie', 'appointmentLine', 'appointment.StartDatetime appointment.AppointmentNumber Label Quantity UnitNetPrice UnderGuarantee', 'date appointmentNumber label quantity unitNetPrice invoice'],
    ['devis', 'quotationLine', 'quotation.Date quotation.QuotationNumber quotation.Name Label Quantity SalePrice Discount Amount Ordered', 'date quotationNumber name label quantity salePrice discount amount'],
    ['bl', 'deliveryNoteLine', 'deliveryNote.Date deliveryNote.DeliveryNoteNumber deliveryNote.Name Label Quantity UnitSalePrice Discount TotalAmount', 'date deliveryNoteNumber name label quantity unitSalePrice discount totalAmount'],
    ['mouvements', 'movement', 'Date movementType.Label movementType.Direction Quantity Price Amount depot.Name', 'date movementTypeId quantity price amount depotId'],
    ['achats', 'purchase', 'Date OrderReference Label Amount TotalPrice Delivered RemainingArticles', 'date orderReference label amount totalPrice delivered remainingArticles'],
  ])('the %s history table lists %s with its columns and filters', async (id, entity, columns, filters) => {
    let props: ReturnType<typeof useServerTableData> | undefined;
    const config = ARTICLE_HISTORY_TABLES.find((t) => t.id === id)!;
    function One() {
      props = config.useTable(undefined);
      return null;
    }
    await mount(<One />);
    expect(config.entity).toBe(entity);
    expect(props!.columns.map((c) => c.key).join(' ')).toBe(columns);
    expect(props!.filterSpecs.filter((s) => !s.isLocalFilter).map((s) => s.key).join(' ')).toBe(filters);
    expect(ctx.server.requests).toHaveLength(0);
  });

  it.each([
    [2, 'Échange'],
    [3, 'Remboursement'],
    [1, null],
    [0, null],
  ])('shows a warranty replacement of kind %s as %s', (value, text) => {
    expect(underGuaranteeCellTemplate(value, {})).toBe(text);
  });
});

function Probe({ use }: { use: () => unknown }) {
  use();
  return null;
}
