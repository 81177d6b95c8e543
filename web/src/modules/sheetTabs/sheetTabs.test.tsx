// Sheet tabs over the core's stores: tab ids read back, the tab closed when its record leaves
// the cache (told to the user only when it was deleted elsewhere), the tab title kept equal
// to the record's sheet title, and the parents asked for once the record is loaded.
import '../../kit/testing/withDom';
import i18next from 'i18next';
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { entityRequestBatcher } from '../../data/batching/entityRequestBatcher';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { TabIdProvider } from '../../kit/sheet/TabIdProvider';
import { mountForTest } from '../../kit/search/testing/mountForTest';
import { settle } from '../../kit/search/testing/settle';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { registerEntityListConfigs } from '../../utils/getEntityListConfig';
import { loadScreenTexts } from '../../kit/texts/i18n';
import { ENTITY_LIST_CONFIGS } from '../lists/config/ENTITY_LIST_CONFIGS';
import type { TabRegistry } from '../tabs/state/TabRegistry';
import { setTabsRegistry, useTabsStore } from '../tabs/state/useTabsStore';
import { useEntityTabAutoClose } from './hooks/useEntityTabAutoClose';
import { useSheetTabTitleSync } from '../../kit/entitySheet/useSheetTabTitleSync';
import { parseSheetTabId } from './utils/parseSheetTabId';
import { prefetchSheetRelations } from '../../kit/entitySheet/prefetchSheetRelations';

const ctx = useNodeCore(['depot', 'client', 'quotation']);
const { mount } = mountForTest();
const D1 = '0190a000-0000-7000-8000-000000000001';
const depot = () => getStoreByName('depot')!;

const localRegistry = {
  findTabWindow: () => null,
  registerTabOpen: () => undefined,
  registerTabClose: () => undefined,
} as unknown as TabRegistry;

beforeEach(async () => {
  await initKitTexts();
  setTabsRegistry(localRegistry);
  useTabsStore.getState().reset();
});
afterEach(() => registerEntityListConfigs(async () => []));

describe('parseSheetTabId', () => {
  it.each([
    { tabId: 'client-c1', endpoint: 'client', entityId: 'c1' },
    { tabId: 'siteclient-42', endpoint: 'siteClient', entityId: '42' },
    { tabId: 'SiteClient-42', endpoint: 'siteClient', entityId: '42' },
    { tabId: 'quotation-0190a000-0000-7000-8000-000000000001', endpoint: 'quotation', entityId: '0190a000-0000-7000-8000-000000000001' },
    { tabId: 'client--x', endpoint: 'client', entityId: '-x' },
  ])('$tabId reads as store $endpoint, record $entityId', ({ tabId, endpoint, entityId }) => {
    const parsed = parseSheetTabId(tabId);
    expect(parsed).toMatchObject({ endpoint, entityId });
    expect(parsed!.store).toBe(getStoreByName(endpoint));
  });

  it.each(['client', 'client-', '-c1', '', 'navigation-board', 'live-preview', 'patch-notes', 'unknownstore-1', 'clients'])(
    '%j is no sheet tab',
    (tabId) => {
      expect(parseSheetTabId(tabId)).toBeNull();
    },
  );
});

function AutoClose({ tabId }: { tabId: string }) {
  useEntityTabAutoClose(tabId);
  return null;
}

function openTab(id: string) {
  useTabsStore.getState().openTab({ id, title: id, component: null });
}

const tabIds = () => useTabsStore.getState().tabs.map((t) => t.id);

function deleteOnServer() {
  ctx.server.on((r) => (r.method === 'DELETE' ? { status: 200, body: { Data: [{ Id: D1, IsSuccess: true }], IsSuccess: true } } : undefined));
}

describe('a sheet tab whose record leaves the cache', () => {
  const removals: { how: string; edit: boolean; remove: () => Promise<void> | void; notice: string | null }[] = [
    { how: 'deleted by another user (hub)', edit: false, remove: () => depot().deleteFromWebSocket([D1]), notice: 'La fiche Dépôt Central a été supprimée ailleurs' },
    { how: 'deleted by another user while edited here', edit: true, remove: () => depot().deleteFromWebSocket([D1]), notice: 'La fiche Dépôt Central bis a été supprimée ailleurs (par un autre utilisateur ou dans une autre fenêtre) : son onglet a été fermé et vos modifications non enregistrées sont perdues.' },
    { how: 'deleted in another window', edit: false, remove: () => depot().deleteFromWindow([D1]), notice: 'La fiche Dépôt Central a été supprimée ailleurs' },
    {
      how: 'deleted here and saved',
      edit: false,
      remove: async () => {
        deleteOnServer();
        depot().markForDeletion(D1);
        await depot().save(D1);
      },
      notice: null,
    },
  ];

  it.each(removals)('$how: the tab closes, notice $notice', async ({ edit, remove, notice }) => {
    const warning = vi.spyOn(notify, 'warning').mockImplementation(() => undefined);
    depot().addItemToCache({ Id: D1, Name: 'Central' });
    if (edit) depot().updateItemLocally(D1, { Name: 'Central bis' });
    openTab(`depot-${D1}`);
    openTab('other');
    mount(<AutoClose tabId={`depot-${D1}`} />);
    await act(async () => {
      await remove();
    });
    await settle();
    expect(tabIds()).toEqual(['other']);
    if (notice === null) expect(warning).not.toHaveBeenCalled();
    else {
      expect(warning).toHaveBeenCalledTimes(1);
      expect(warning.mock.calls[0]![0]).toContain(notice);
      expect(warning.mock.calls[0]![1]).toBe('Fiche supprimée');
    }
  });

  it.each([
    { how: 'a reverted creation', remove: (id: string) => depot().revertCreate(id) },
    { how: 'a creation marked for deletion (dropped at once)', remove: (id: string) => depot().markForDeletion(id) },
  ])('$how closes the tab silently', ({ remove }) => {
    const warning = vi.spyOn(notify, 'warning').mockImplementation(() => undefined);
    const id = depot().createItemLocally({ Label: 'Nouveau' });
    openTab(`depot-${id}`);
    mount(<AutoClose tabId={`depot-${id}`} />);
    act(() => remove(id));
    expect(tabIds()).toEqual([]);
    expect(warning).not.toHaveBeenCalled();
  });

  it('a tab whose record never loaded stays open, and so does a tab that is no sheet', () => {
    openTab(`depot-${D1}`);
    openTab('navigation-board');
    mount(
      <>
        <AutoClose tabId={`depot-${D1}`} />
        <AutoClose tabId="navigation-board" />
      </>,
    );
    act(() => depot().addItemToCache({ Id: '0190a000-0000-7000-8000-000000000009', Label: 'Autre' }));
    expect(tabIds()).toEqual([`depot-${D1}`, 'navigation-board']);
  });
});

function TitleSync({ endpoint, id }: { endpoint: string; id: string }) {
  const record = useStoreItem(getStoreByName(endpoint), id);
  useSheetTabTitleSync(endpoint, id, record);
  return null;
}

describe('the sheet tab title', () => {
  it('follows the sheet title of the record: "Nouveau devis", then its number; a sheet in another tab leaves that title alone', async () => {
    registerEntityListConfigs(async () => [
      { endpoint: 'quotation', getSheetTitle: (r: Record<string, unknown>) => (r.QuotationNumber as string) || 'Nouveau devis' },
    ]);
    const quotations = getStoreByName('quotation')!;
    const id = quotations.createItemLocally({});
    const tabId = `quotation-${id}`;
    useTabsStore.getState().openTab({ id: tabId, title: 'Devis', component: null });
    useTabsStore.getState().openTab({ id: 'host', title: 'Hôte', component: null });
    const view = () => (
      <>
        <TabIdProvider tabId={tabId}>
          <TitleSync endpoint="quotation" id={id} />
        </TabIdProvider>
        <TabIdProvider tabId="host">
          <TitleSync endpoint="quotation" id={id} />
        </TabIdProvider>
      </>
    );
    mount(view());
    await settle();
    const title = (tab: string) => useTabsStore.getState().getTabById(tab)!.title;
    expect(title(tabId)).toBe('Nouveau devis');
    act(() => quotations.updateItemLocally(id, { QuotationNumber: 'D2026042' }));
    await settle();
    expect(title(tabId)).toBe('D2026042');
    expect(title('host')).toBe('Hôte');
  });

  it.each([
    ['quotation', {}, ['Nouveau devis', 'New quotation', 'Nuevo presupuesto']],
    ['client', {}, ['Nouveau client', 'New Client', 'Nuevo cliente']],
    ['quotation', { QuotationNumber: 'D2026042' }, ['D2026042', 'D2026042', 'D2026042']],
  ])('a %s sheet %j titles its tab in the interface language, again on each change', async (endpoint, fields, [fr, en, es]) => {
    await loadScreenTexts(i18next);
    registerEntityListConfigs(async () => ENTITY_LIST_CONFIGS as unknown as Record<string, { endpoint: string }>);
    const id = getStoreByName(endpoint)!.createItemLocally(fields);
    const tabId = `${endpoint}-${id}`;
    useTabsStore.getState().openTab({ id: tabId, title: 'Onglet', component: null });
    mount(
      <TabIdProvider tabId={tabId}>
        <TitleSync endpoint={endpoint} id={id} />
      </TabIdProvider>,
    );
    const title = () => useTabsStore.getState().getTabById(tabId)!.title;
    try {
      for (const [language, expected] of [['fr', fr], ['en', en], ['es', es], ['fr', fr]] as const) {
        await act(() => i18next.changeLanguage(language));
        await settle();
        expect(title()).toBe(expected);
      }
    } finally {
      await i18next.changeLanguage('fr');
    }
  });
});

describe('prefetching a sheet\'s parents', () => {
  const SC = '0190a000-0000-7000-8000-0000000000a1';
  const S = '0190a000-0000-7000-8000-0000000000a2';
  const C = '0190a000-0000-7000-8000-0000000000a3';
  const LE = '0190a000-0000-7000-8000-0000000000a4';
  const payer = {
    path: 'payingClient',
    fkField: 'PayingClientId',
    store: 'client',
    expand: [{ path: 'legalEntity', fkField: 'LegalEntityId', store: 'legalEntity', expand: [] }],
  };
  it.each([
    { how: 'a path whose first record is missing asks for it with the rest of the path', cached: {}, expand: ['siteClient.site'], asked: [['siteClient', SC, ['site']]] },
    { how: 'a path walked through a cached record asks for the next one', cached: { siteClient: [{ Id: SC, SiteId: S }] }, expand: ['siteClient.site'], asked: [['site', S, undefined]] },
    { how: 'a path whose records are all cached asks nothing', cached: { siteClient: [{ Id: SC, SiteId: S }], site: [{ Id: S }] }, expand: ['siteClient.site'], asked: [] },
    { how: 'a link whose record is missing asks for it with its nested paths', cached: {}, expand: [payer], asked: [['client', C, ['legalEntity']]] },
    { how: 'a link whose record is cached applies its nested links to it', cached: { client: [{ Id: C, LegalEntityId: LE }] }, expand: [payer], asked: [['legalEntity', LE, undefined]] },
    { how: 'an empty foreign key stops there', cached: {}, expand: [{ ...payer, fkField: 'NoSuchId' }, 'contract'], asked: [] },
  ])('$how', ({ cached, expand, asked }) => {
    for (const store of ['siteClient', 'site', 'legalEntity']) getStoreByName(store)!.reset();
    for (const [store, records] of Object.entries(cached)) getStoreByName(store)!.addItemsToCache(records);
    const request = vi.spyOn(entityRequestBatcher, 'requestEntityById').mockImplementation(() => undefined);
    prefetchSheetRelations({ Id: 'q1', SiteClientId: SC, PayingClientId: C }, expand as never);
    expect(request.mock.calls).toEqual(asked);
  });
});
