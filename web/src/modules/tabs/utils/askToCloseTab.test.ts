// The save-before-close question on article sheet tabs, against the core under Node: the
// preference, the kind of change, validation messages and pinning decide between closing at
// once, saving silently, asking, and keeping the tab; the change summary names the records.
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { SaveDiscardChoice } from '../../../kit/dialogs/SaveDiscardChoice';
import { notify } from '../../../kit/dialogs/notify';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { getConfigValue } from '../../userConfig/state/getConfigValue';
import type { TabDescriptor } from '../state/TabDescriptor';
import { useTabsStore } from '../state/useTabsStore';
import { tabCloseActions } from '../hooks/useTabCloseActions';
import { askToCloseTab } from './askToCloseTab';
import { changeSummaryLabel } from './changeSummaryLabel';
import { reconstructTabProps } from './tabRegistry';

vi.mock('../../userConfig/state/getConfigValue', () => ({ getConfigValue: vi.fn() }));

const ctx = useNodeCore(['article', 'supplierArticle']);
beforeAll(() => initKitTexts());
const articles = () => getStoreByName('article')!;
const suppliers = () => getStoreByName('supplierArticle')!;
const A1 = '0190a000-0000-7000-8000-0000000000a1';
const A2 = '0190a000-0000-7000-8000-0000000000a2';
// What an article must hold to pass validation.
const VALID = { ProcessedInStock: false, ConsideredForRestocking: false, VisibleWorkOrderHistory: false, IsStockUpdated: false, FixedPrice: false };

type Mode = 'never' | 'always' | 'onError';
type Change = 'none' | 'modified' | 'invalid' | 'childOnly' | 'created';
let saveStatus = 200;

beforeEach(() => {
  saveStatus = 200;
  ctx.server.on((r) => {
    const body = Array.isArray(r.body) ? (r.body as { Id?: string }[]) : [];
    if (saveStatus !== 200 && r.method !== 'GET' && !r.path.endsWith('/fetch')) return { status: saveStatus, body: { Message: 'refusé', ExceptionType: 'X' } };
    if (r.method === 'PATCH') return { status: 200, body: { SyncedModels: body.map((m) => ({ Id: m.Id })), SkippedModels: [], IsSuccess: true } };
    if (r.method === 'POST' && !r.path.endsWith('/fetch')) return { status: 200, body: { CreatedModels: r.body, SkippedModels: [], IsSuccess: true } };
    if (r.path.endsWith('/fetch')) return { status: 200, body: { Page: 1, PageSize: 500, TotalItems: 0, TotalPages: 0, Data: [] } };
    return undefined;
  });
  useTabsStore.setState({ tabs: [], activeTabId: null });
});
afterEach(() => vi.mocked(getConfigValue).mockReset());

/** An article sheet tab with the change asked for; answers its record id. */
function sheetWith(change: Change, id = A1): string {
  if (change === 'created') return articles().createItemLocally({ ...VALID, Reference: 'R-NEW', Type: 'P' });
  articles().addItemsToCache([{ Id: id, Reference: 'R-100', Label: 'Circulateur', Type: 'P', ...(change === 'invalid' ? {} : VALID) }]);
  if (change === 'modified' || change === 'invalid') articles().updateItemLocally(id, { Label: 'Circulateur modifié' });
  if (change === 'childOnly') suppliers().createItemLocally({ ArticleId: id, Reference: 'F-1' });
  return id;
}
const tab = (id: string, isPinned = false): TabDescriptor => ({ id: `article-${id}`, title: 'Article', isPinned }) as TabDescriptor;
const writes = () => ctx.server.requests.filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch')).map((r) => `${r.method} ${r.path}`);

describe('askToCloseTab', () => {
  it.each<{ name: string; mode: Mode; change: Change; pinned?: boolean; answer?: SaveDiscardChoice; failSave?: boolean; closes: boolean; asks: boolean; sent: string[]; pending: boolean }>([
    { name: 'a pinned changed sheet stays, unasked', mode: 'always', change: 'modified', pinned: true, closes: false, asks: false, sent: [], pending: true },
    { name: '"never" closes at once, changes pending', mode: 'never', change: 'modified', closes: true, asks: false, sent: [], pending: true },
    { name: 'no change closes unasked', mode: 'always', change: 'none', closes: true, asks: false, sent: [], pending: false },
    { name: '"onError" without messages saves silently', mode: 'onError', change: 'modified', closes: true, asks: false, sent: ['PATCH article'], pending: false },
    { name: '"onError" whose save fails keeps the tab', mode: 'onError', change: 'modified', failSave: true, closes: false, asks: false, sent: ['PATCH article'], pending: true },
    { name: '"onError" with a validation message asks', mode: 'onError', change: 'invalid', answer: 'cancel', closes: false, asks: true, sent: [], pending: true },
    { name: 'child-only changes still ask', mode: 'always', change: 'childOnly', answer: 'cancel', closes: false, asks: true, sent: [], pending: true },
    { name: '"Enregistrer" saves and closes', mode: 'always', change: 'modified', answer: 'save', closes: true, asks: true, sent: ['PATCH article'], pending: false },
    { name: '"Ne pas enregistrer" reverts and closes', mode: 'always', change: 'modified', answer: 'discard', closes: true, asks: true, sent: [], pending: false },
  ])('$name', async ({ mode, change, pinned, answer, failSave, closes, asks, sent, pending }) => {
    vi.mocked(getConfigValue).mockReturnValue(mode as never);
    const dialog = vi.spyOn(notify, 'confirmSaveDiscard').mockResolvedValue(answer ?? 'cancel');
    const id = sheetWith(change);
    if (failSave) saveStatus = 500;
    expect(await askToCloseTab(tab(id, pinned))).toBe(closes);
    expect(dialog).toHaveBeenCalledTimes(asks ? 1 : 0);
    expect(writes()).toEqual(sent);
    expect(articles().collectTreeChanges(id).length > 0).toBe(pending);
  });

  it('lists the record first, the aggregate after it, and the validation messages with "Enregistrer" disabled', async () => {
    vi.mocked(getConfigValue).mockReturnValue('always' as never);
    const dialog = vi.spyOn(notify, 'confirmSaveDiscard').mockResolvedValue('cancel');
    sheetWith('invalid');
    suppliers().createItemLocally({ ArticleId: A1 });
    await askToCloseTab(tab(A1));
    const [message, options] = dialog.mock.calls[0]!;
    expect(message).toBe('Cet onglet contient des modifications non enregistrées. Que souhaitez-vous faire ?');
    expect(options!.title).toBe('Sauvegarde');
    expect(options!.summary).toEqual({ created: ['Fournisseur article —'], modified: ['R-100 (Article)'], deleted: [] });
    expect(options!.errors!.length).toBeGreaterThan(0);
    expect(options!.canSave).toBe(false);
  });

  it('"Ne pas enregistrer" on a record created in the tab removes it from the store', async () => {
    vi.mocked(getConfigValue).mockReturnValue('always' as never);
    vi.spyOn(notify, 'confirmSaveDiscard').mockResolvedValue('discard');
    const id = sheetWith('created');
    expect(await askToCloseTab(tab(id))).toBe(true);
    expect(articles().getById(id)).toBeUndefined();
    expect(articles().collectTreeChanges(id)).toEqual([]);
  });

  it('"Fermer les autres onglets" asks for each changed sheet in turn and closes only those let go', async () => {
    vi.mocked(getConfigValue).mockReturnValue('always' as never);
    const asked: string[] = [];
    vi.spyOn(notify, 'confirmSaveDiscard').mockImplementation(async (_m, options) => {
      asked.push(options!.summary!.modified![0]!);
      return asked.length === 1 ? 'cancel' : 'discard';
    });
    sheetWith('modified', A1);
    sheetWith('modified', A2);
    articles().updateItemLocally(A2, { Reference: 'R-200' });
    const open = (id: string, isPinned = false) => useTabsStore.getState().openTab({ id, title: id, component: () => null, isPinned } as never);
    open('navigation-board', true);
    open(`article-${A1}`);
    open(`article-${A2}`);
    open('clients');
    await tabCloseActions.guardedCloseOtherTabs('clients');
    expect(asked).toEqual(['R-100 (Article)', 'R-200 (Article)']);
    expect(useTabsStore.getState().tabs.map((t) => t.id)).toEqual(['navigation-board', `article-${A1}`, 'clients']);
  });
});

describe('changeSummaryLabel', () => {
  it.each([
    [{ Reference: 'R-100', Label: 'Circulateur' }, 'article', 'R-100 (Article)'],
    [{ Reference: '  ', Label: 'Circulateur', Name: 'x' }, 'article', 'Circulateur (Article)'],
    [{ Name: 'Dupont SA' }, 'client', 'Dupont SA (Client)'],
    [{ FirstName: 'Jean', LastName: 'Dupont' }, 'physicalEntity', 'Jean Dupont (Personne physique)'],
    [{ LastName: 'Dupont' }, 'physicalEntity', 'Dupont (Personne physique)'],
    [{ Id: 'x' }, 'article', 'Article —'],
    [undefined, 'article', 'Article —'],
  ])('%j of %s reads %s', (record, store, label) => {
    expect(changeSummaryLabel(store, record as never)).toBe(label);
  });
});

it('a sheet tab id keeps the whole record id after its first hyphen', () => {
  const id = '0190a000-0000-7000-8000-0000000000c1';
  expect(reconstructTabProps(`appointment-${id}`)).toEqual({ entityId: id });
});
