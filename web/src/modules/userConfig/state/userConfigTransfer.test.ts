import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { type TestContext, useNodeCore } from '../../../../tests/support/useNodeCore';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import type { SeenRequest } from '../../../../tests/support/fakeBusinessServer';
import { useAuthStore } from '../../session/state/useAuthStore';
import { exportUserConfig } from './exportUserConfig';
import { getConfigValue } from './getConfigValue';
import { importUserConfig } from './importUserConfig';
import { resetUserConfig } from './resetUserConfig';
import { setConfigValue } from './setConfigValue';
import { useUserFilterPreferencesStore } from './useUserFilterPreferencesStore';
import { useUserListPreferencesStore } from './useUserListPreferencesStore';
import { userConfigStore } from './userConfigStore';

const dialogs = vi.hoisted(() => ({
  shown: [] as { kind: string; message: string; title?: string; toast?: true }[],
  confirms: [] as { message: string; options: unknown }[],
  answer: true,
}));
vi.mock('../../../kit/dialogs/notify', () => {
  const show = (kind: string) => (message: string, title?: string) => dialogs.shown.push({ kind, message, title });
  return {
    notify: {
      error: show('error'),
      warning: show('warning'),
      info: show('info'),
      success: show('success'),
      confirm: async (message: string, options: unknown) => {
        dialogs.confirms.push({ message, options });
        return dialogs.answer;
      },
    },
  };
});
// A toast is told from a message box by its mark.
vi.mock('../../../kit/dialogs/toast', () => {
  const show = (kind: string) => (message: string, title?: string) => dialogs.shown.push({ kind, message, title, toast: true });
  return { toast: { error: show('error'), warning: show('warning'), info: show('info'), success: show('success') } };
});
const saved = vi.hoisted(() => ({ files: [] as { name: string; value: unknown }[], answer: true as boolean | Error }));
vi.mock('../../files/utils/exportJsonFile', () => ({
  exportJsonFile: async (name: string, value: unknown) => {
    if (saved.answer instanceof Error) throw saved.answer;
    saved.files.push({ name, value: JSON.parse(JSON.stringify(value)) });
    return saved.answer;
  },
}));

const ctx: TestContext = useNodeCore(['userConfig', 'userFilterPreferences', 'userListPreferences']);
const ME = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';
const OTHER = '0b5e3f1a-6c1d-4e2a-9f00-000000000002';
const filters = () => useUserFilterPreferencesStore.getState();
const views = () => useUserListPreferencesStore.getState();
let n = 0;
const id = () => `0190a000-0000-7000-8000-${String(++n).padStart(12, '0')}`;

/** A server that accepts every batch. */
function acceptEverything(server: TestContext['server']) {
  server.on((r: SeenRequest) => {
    const body = r.body as Record<string, unknown>[] | undefined;
    if (r.method === 'POST' && !r.path.endsWith('/fetch')) return { status: 200, body: { CreatedModels: body, SkippedModels: [], IsSuccess: true } };
    if (r.method === 'DELETE') {
      const ids = (Array.isArray(body) ? body : []).map((x) => (typeof x === 'string' ? x : (x as { Id: string }).Id));
      return { status: 200, body: { Data: ids.map((Id) => ({ Id, IsSuccess: true })), IsSuccess: true } };
    }
    if (r.method === 'PATCH') return { status: 200, body: { SyncedModels: body!.map((x) => ({ Id: x.Id })), SkippedModels: [], IsSuccess: true } };
    return undefined;
  });
}

const batches = () => ctx.server.requests.map((r) => `${r.method} ${r.path}`);

beforeAll(() => initKitTexts());
beforeEach(() => {
  dialogs.shown.length = 0;
  dialogs.confirms.length = 0;
  dialogs.answer = true;
  saved.files.length = 0;
  saved.answer = true;
  useAuthStore.setState({ user: { id: ME, username: 'claire', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' } });
  filters().clearAllSelectedIds();
  views().clearAllSelectedIds();
  acceptEverything(ctx.server);
});

/** Two filters and two views of the user (one view on a filter), plus another user's records. */
function savedConfiguration() {
  const [f1, f2, fOther, v1, v2] = [id(), id(), id(), id(), id()];
  filters().store.addItemsToCache([
    { Id: f1, UserId: ME, ListType: 'clients', Name: 'Actifs', Content: '{"Operator":"AND","Conditions":[]}', DefaultFilter: true },
    { Id: f2, UserId: ME, ListType: 'invoices', Name: 'Texte brut', Content: 'pas du JSON', DefaultFilter: false },
    { Id: fOther, UserId: OTHER, ListType: 'clients', Name: 'Autre', Content: '{}', DefaultFilter: false },
  ]);
  views().store.addItemsToCache([
    { Id: v1, UserId: ME, ListType: 'clients', Name: 'Vue clients', Content: '{"columns":["Name"]}', IsDefault: true, IsShared: true, FilterPreferencesId: f1 },
    { Id: v2, UserId: ME, ListType: 'clients', Name: 'Sur le filtre d’un autre', Content: '[]', IsDefault: false, IsShared: false, FilterPreferencesId: fOther },
  ]);
  userConfigStore().addItemsToCache([
    { Id: id(), UserId: ME, Label: 'tableCompactMode', Content: '"forceOn"' },
    { Id: id(), UserId: ME, Label: 'favoriteTabs', Content: '[{"tabId":"clients","label":"Clients"}]' },
  ]);
  return { f1, f2, fOther, v1, v2 };
}

function exportFile(over: Record<string, unknown> = {}) {
  return JSON.stringify({
    format: 'vorlane2-user-config',
    version: 1,
    exportedAt: '2026-12-15T23:30:00.000Z',
    configs: {},
    filters: [],
    views: [],
    ...over,
  });
}

describe('exporting the configuration', () => {
  it('with nothing saved: empty lists, the six preferences at their defaults, the UTC date in the name', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    // 00:30 on the 16th in Paris is still the 15th in UTC.
    vi.setSystemTime(new Date('2026-12-15T23:30:00.000Z'));
    try {
      await exportUserConfig();
    } finally {
      vi.useRealTimers();
    }
    expect(saved.files).toEqual([
      {
        name: 'vorlane2-config-2026-12-15.json',
        value: {
          format: 'vorlane2-user-config',
          version: 1,
          exportedAt: '2026-12-15T23:30:00.000Z',
          configs: {
            askSaveOnTabClose: 'always',
            openSheetOnCreate: true,
            tableCompactMode: 'fromView',
            tableSidebarFiltersMode: 'fromView',
            tableShowLocksMode: 'fromView',
            navigationBoardLayout: getConfigValue('navigationBoardLayout'),
          },
          filters: [],
          views: [],
        },
      },
    ]);
    expect(Object.keys((saved.files[0]!.value as { configs: object }).configs)).toHaveLength(6);
    expect(dialogs.shown).toEqual([{ kind: 'success', message: 'Export terminé : 0 vues, 0 filtres et 6 réglages.', title: 'Configuration', toast: true }]);
  });

  it('writes the user’s filters and views; a view on a filter not exported keeps no reference', async () => {
    const { f1, f2 } = savedConfiguration();
    await exportUserConfig();
    const file = saved.files[0]!.value as Record<string, unknown>;
    expect(file.filters).toEqual([
      { ref: f1, listType: 'clients', name: 'Actifs', content: { Operator: 'AND', Conditions: [] }, defaultFilter: true },
      { ref: f2, listType: 'invoices', name: 'Texte brut', content: 'pas du JSON', defaultFilter: false },
    ]);
    expect(file.views).toEqual([
      { listType: 'clients', name: 'Vue clients', content: { columns: ['Name'] }, isDefault: true, filterRef: f1 },
      { listType: 'clients', name: 'Sur le filtre d’un autre', content: [], isDefault: false, filterRef: null },
    ]);
    expect((file.configs as Record<string, unknown>).tableCompactMode).toBe('forceOn');
    expect(file.configs).not.toHaveProperty('favoriteTabs');
    expect(dialogs.shown[0]!.message).toBe('Export terminé : 2 vues, 2 filtres et 6 réglages.');
  });

  it('a filter marked for deletion is left out, and so is the reference to it', async () => {
    const { f1 } = savedConfiguration();
    filters().store.markForDeletion(f1, { skipRules: true });
    await exportUserConfig();
    const file = saved.files[0]!.value as { filters: { ref: string }[]; views: { filterRef: string | null }[] };
    expect(file.filters.map((f) => f.ref)).not.toContain(f1);
    expect(file.views.map((v) => v.filterRef)).toEqual([null, null]);
  });

  it.each<[string, boolean | Error, unknown[]]>([
    ['a cancelled dialog shows nothing', false, []],
    ['a failed write shows its message', new Error('Écriture refusée'), [{ kind: 'error', message: 'Écriture refusée', title: 'Configuration', toast: true }]],
    ['a failure without message shows the generic text', new Error(''), [{ kind: 'error', message: "L'export a échoué.", title: 'Configuration', toast: true }]],
  ])('%s', async (_name, answer, shown) => {
    saved.answer = answer;
    await exportUserConfig();
    expect(dialogs.shown).toEqual(shown);
  });
});

describe('importing a configuration file', () => {
  it('recreates two views and three filters with new ids, views still on their filters, after deleting the user’s own', async () => {
    const before = savedConfiguration();
    const text = exportFile({
      configs: { askSaveOnTabClose: 'never', tableCompactMode: 'sometimes', tableShowLocksMode: 'forceOff', favoriteTabs: [{ tabId: 'x', label: 'X' }] },
      filters: [
        { ref: 'r1', listType: 'clients', name: 'F1', content: { Operator: 'AND', Conditions: [{ Rule: { City: 'Lyon' } }] }, defaultFilter: true },
        { ref: 'r2', listType: 'clients', name: 'F2', content: 'texte tel quel' },
        { ref: 'r3', listType: 'invoices', name: 'F3', content: [1, 2], unknownField: 1 },
      ],
      views: [
        { listType: 'clients', name: 'V1', content: { columns: [] }, isDefault: true, filterRef: 'r2' },
        { listType: 'invoices', name: 'V2', content: 'brut', filterRef: 'absent' },
      ],
    });
    await importUserConfig(text);

    expect(dialogs.confirms.map((c) => c.message)).toEqual([
      'Vos vues et filtres actuels vont être supprimés et remplacés par ceux du fichier. Continuer ?',
    ]);
    expect(dialogs.shown).toEqual([
      {
        kind: 'success',
        title: 'Configuration',
        message: [
          'Import terminé : 2 vues, 3 filtres et 2 réglages.',
          "Un filtre qui vise une donnée d'une autre base (un technicien, une zone...) ne remontera rien tant que sa valeur n'est pas rechoisie.",
          "Redémarrez l'application pour que la nouvelle configuration s'applique partout.",
        ].join('\n\n'),
      },
    ]);
    // The new filters, then the views, then the old filters (no view applies them any more),
    // then the preferences.
    expect(batches()).toEqual([
      'POST userfilterpreferences',
      'POST userlistpreferences', 'DELETE userlistpreferences',
      'DELETE userfilterpreferences',
      'POST userconfig',
    ]);
    const fs = filters().getByType('clients').concat(filters().getByType('invoices'));
    expect(fs.map((f) => f.Name).sort()).toEqual(['F1', 'F2', 'F3']);
    for (const f of fs) {
      expect(f.Id).not.toMatch(/^r\d$/);
      expect(String(f.Id)).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
      expect(f.UserId).toBe(ME);
    }
    const byName = Object.fromEntries(fs.map((f) => [f.Name, f]));
    expect(byName.F1!.Content).toBe('{"Operator":"AND","Conditions":[{"Rule":{"City":"Lyon"}}]}');
    expect(byName.F2).toMatchObject({ Content: 'texte tel quel', DefaultFilter: false });
    expect(byName.F3!.Content).toBe('[1,2]');
    const vs = views().getByType('clients').concat(views().getByType('invoices'));
    expect(vs.map((v) => [v.Name, v.FilterPreferencesId, v.IsShared, v.Content])).toEqual([
      ['V1', byName.F2!.Id, false, '{"columns":[]}'],
      ['V2', null, false, 'brut'],
    ]);
    for (const old of [before.f1, before.f2]) expect(filters().store.getById(old)).toBeUndefined();
    expect(views().store.getById(before.v1)).toBeUndefined();
    expect(filters().store.getById(before.fOther)).toBeDefined();
    // "sometimes" is no tri-state mode: the user's own value stays; favourites are never imported.
    expect(getConfigValue('askSaveOnTabClose')).toBe('never');
    expect(getConfigValue('tableShowLocksMode')).toBe('forceOff');
    expect(getConfigValue('tableCompactMode')).toBe('forceOn');
    expect(getConfigValue('favoriteTabs')).toEqual([{ tabId: 'clients', label: 'Clients' }]);
  });

  it.each([
    ['version 2', exportFile({ version: 2 })],
    ['another format', exportFile({ format: 'autre' })],
    ['text that is not JSON', 'pas du json {'],
    ['a filter without a name', exportFile({ filters: [{ ref: 'r', listType: 'clients', content: {} }] })],
    ['views that are not a list', exportFile({ views: {} })],
    ['no export time', exportFile({ exportedAt: 12 })],
  ])('%s is refused and nothing changes', async (_name, text) => {
    savedConfiguration();
    await importUserConfig(text);
    expect(dialogs.shown).toEqual([{ kind: 'error', message: "Ce fichier n'est pas un export de configuration Vorlane valide.", title: 'Configuration' }]);
    expect(dialogs.confirms).toEqual([]);
    expect(ctx.server.requests).toEqual([]);
    expect(filters().store.getPendingCount() + views().store.getPendingCount() + userConfigStore().getPendingCount()).toBe(0);
  });

  it('declining the confirmation changes nothing', async () => {
    savedConfiguration();
    dialogs.answer = false;
    await importUserConfig(exportFile({ filters: [{ ref: 'r', listType: 'clients', name: 'F', content: {} }] }));
    expect(dialogs.shown).toEqual([]);
    expect(ctx.server.requests).toEqual([]);
    expect(filters().store.getPendingCount()).toBe(0);
  });

  it('clears the selected view and filter of every list', async () => {
    const { f1, v1 } = savedConfiguration();
    filters().setSelectedId('clients', f1);
    views().setSelectedId('clients', v1);
    await importUserConfig(exportFile());
    expect(filters().getSelectedId('clients')).toBeNull();
    expect(views().selectedIds).toEqual({});
  });

  it('a refused save of the views shows the failure; the new filters stay saved, the rest pending', async () => {
    savedConfiguration();
    ctx.server.on((r) => (r.path === 'userlistpreferences' ? { status: 500, body: { Message: 'Base indisponible' } } : undefined));
    await importUserConfig(exportFile({ filters: [{ ref: 'r', listType: 'clients', name: 'F', content: {} }], views: [{ listType: 'clients', name: 'V', content: {}, filterRef: 'r' }] }));
    expect(dialogs.shown).toHaveLength(1);
    expect(dialogs.shown[0]).toMatchObject({ kind: 'error', title: 'Configuration' });
    expect(dialogs.shown[0]!.message).toContain('Base indisponible');
    expect(filters().store.createdItemIds.size).toBe(0);
    expect(filters().store.deletedItemIds.size).toBe(2);
    expect(views().store.getPendingCount()).toBeGreaterThan(0);
    expect(batches()).not.toContain('POST userconfig');
  });

  it('without a signed-in user the import fails with its message', async () => {
    useAuthStore.setState({ user: null });
    await importUserConfig(exportFile());
    expect(dialogs.shown).toEqual([{ kind: 'error', message: 'User not authenticated', title: 'Configuration' }]);
  });
});

describe('resetting the configuration', () => {
  it('after confirmation deletes every view, then every filter, then every preference of the user', async () => {
    const { fOther } = savedConfiguration();
    setConfigValue('selectedPrinter', 'Bureau');
    await userConfigStore().saveAll();
    ctx.server.requests.length = 0;
    await resetUserConfig();
    expect(dialogs.confirms).toEqual([
      {
        message: 'Toute votre configuration va être supprimée (vues, filtres, bureau, favoris, imprimante, préférences). Cette action est irréversible. Continuer ?',
        options: { title: 'Configuration', confirmLabel: 'Réinitialiser' },
      },
    ]);
    expect(batches()).toEqual(['DELETE userlistpreferences', 'DELETE userfilterpreferences', 'DELETE userconfig']);
    expect(dialogs.shown).toEqual([
      {
        kind: 'success',
        title: 'Configuration',
        message:
          "Réinitialisation terminée : 2 vues, 2 filtres et 3 réglages supprimés.\n\nRedémarrez l'application pour que la nouvelle configuration s'applique partout.",
      },
    ]);
    expect(getConfigValue('selectedPrinter')).toBe('');
    expect(getConfigValue('tableCompactMode')).toBe('fromView');
    expect(filters().store.getById(fOther)).toBeDefined();
  });

  it('declining changes nothing', async () => {
    savedConfiguration();
    dialogs.answer = false;
    await resetUserConfig();
    expect(ctx.server.requests).toEqual([]);
    expect(dialogs.shown).toEqual([]);
  });
});

describe('saved filter and view stores', () => {
  it('list only the signed-in user’s records of a list type, and create records for that user', () => {
    savedConfiguration();
    expect(filters().getByType('clients').map((f) => f.Name)).toEqual(['Actifs']);
    const fid = filters().createLocally('sites', 'Nord', '{}');
    const vid = views().createLocally('sites', 'Vue Nord', '{}', fid);
    const plain = views().createLocally('sites', 'Sans filtre', '{}');
    expect(filters().store.getById(fid)).toMatchObject({ UserId: ME, ListType: 'sites', Name: 'Nord', Content: '{}', DefaultFilter: false });
    expect(views().store.getById(vid)).toMatchObject({ UserId: ME, IsDefault: false, IsShared: false, FilterPreferencesId: fid });
    expect(views().store.getById(plain)!.FilterPreferencesId).toBeNull();
  });

  it('keep one selected record per list, in memory', () => {
    expect(views().getSelectedId('clients')).toBeNull();
    views().setSelectedId('clients', 'a');
    views().setSelectedId('sites', 'b');
    views().clearSelectedId('clients');
    expect(views().selectedIds).toEqual({ sites: 'b' });
    expect(filters().selectedIds).toEqual({});
  });
});
