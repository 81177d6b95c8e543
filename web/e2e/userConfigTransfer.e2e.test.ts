// The configuration transfer panel in Chromium against the devserver: a configuration of
// three saved filters and two views exported to a downloaded file, then imported back, and
// files that are not exports refused.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type Harness, startHarness } from './devserverPage';
import { downloadedText } from './support/browser';

const ADMIN = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';

type PreferenceStore = ReturnType<typeof import('../src/modules/userConfig/state/useUserFilterPreferencesStore').useUserFilterPreferencesStore.getState>;
type ViewStore = ReturnType<typeof import('../src/modules/userConfig/state/useUserListPreferencesStore').useUserListPreferencesStore.getState>;

/** The harness page's globals (e2e/harness/userConfig.tsx). */
interface HarnessWindow {
  userConfigHarness: {
    signIn(userId: string, token: string): Promise<void>;
    getStoreByName: typeof import('../src/data/stores/storeRegistry').getStoreByName;
    filters(): PreferenceStore;
    views(): ViewStore;
    saveUserConfiguration(): Promise<void>;
  };
  userConfigHarnessReady: Promise<unknown>;
}

let h: Harness;
beforeAll(async () => {
  h = await startHarness('small');
  await h.page.goto(new URL('/e2e/harness/userConfig.html', h.page.url()).href);
  await h.page.evaluate(
    async ([userId, token]) => {
      const w = globalThis as unknown as HarnessWindow;
      await w.userConfigHarnessReady;
      await w.userConfigHarness.signIn(userId!, token!);
    },
    [ADMIN, h.token],
  );
  await h.page.getByTestId('user-config-transfer').waitFor();
});
afterAll(async () => {
  await h?.close();
});

/** The user's saved filters and views as the devserver holds them, loaded afresh. */
function serverConfiguration() {
  return h.page.evaluate(async (userId) => {
    const w = globalThis as unknown as HarnessWindow;
    const byUser = { Operator: 'AND' as const, Conditions: [{ Rule: { UserId: userId } }] };
    const read = async (name: string) => {
      const store = w.userConfigHarness.getStoreByName(name)!;
      store.reset();
      const page = await store.getAll(500, 1, byUser);
      return page.itemIds.map((id) => store.getById(id)!);
    };
    return { filters: await read('userFilterPreferences'), views: await read('userListPreferences') };
  }, ADMIN);
}

async function dialogText() {
  const message = h.page.locator('[data-dialog-message]').last();
  await message.waitFor();
  return message.textContent();
}

async function answerDialog(button: string) {
  await h.page.locator('[data-dialog-message]').last().locator('xpath=ancestor::*[.//button][1]').getByRole('button', { name: button }).last().click();
}

describe('configuration export and import against the devserver', () => {
  it('exports two views and three filters, and an import recreates them with new ids, views on their filters', async () => {
    // The user's configuration: three saved filters, two views applying the first and the third.
    await h.page.evaluate(async () => {
      const { filters, views, saveUserConfiguration } = (globalThis as unknown as HarnessWindow).userConfigHarness;
      const f1 = filters().createLocally('clients', 'Clients de Lyon', JSON.stringify({ Operator: 'AND', Conditions: [{ Rule: { City: 'Lyon' } }] }));
      filters().createLocally('invoices', 'Impayées', JSON.stringify({ Operator: 'AND', Conditions: [{ Rule: { Paid: 'false' } }] }));
      const f3 = filters().createLocally('sites', 'Sans contrat', 'texte libre');
      views().createLocally('clients', 'Vue commerciale', JSON.stringify({ columns: ['Name', 'City'] }), f1);
      views().createLocally('sites', 'Vue technique', JSON.stringify({ columns: ['Address'] }), f3);
      await saveUserConfiguration();
    });
    const before = await serverConfiguration();
    expect(before.filters).toHaveLength(3);
    expect(before.views).toHaveLength(2);

    const [download] = await Promise.all([h.page.waitForEvent('download'), h.page.getByRole('button', { name: 'Exporter' }).click()]);
    // A toast, not a box waiting for its OK.
    const done = h.page.locator('[data-toast="success"] [data-toast-message]');
    await done.waitFor();
    expect(await done.textContent()).toBe('Export terminé : 2 vues, 3 filtres et 6 réglages.');
    expect(await h.page.locator('[role=dialog]').count()).toBe(0);
    const text = await downloadedText(download);
    const file = JSON.parse(text) as { exportedAt: string; filters: { ref: string }[]; views: { filterRef: string }[] };
    expect(download.suggestedFilename()).toBe(`vorlane2-config-${file.exportedAt.slice(0, 10)}.json`);
    expect(file.exportedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(text.split('\n')[1]).toBe('  "format": "vorlane2-user-config",');
    expect(file.filters.map((f) => f.ref).sort()).toEqual(before.filters.map((f) => String(f.Id)).sort());

    await h.clearRequestLog();
    await h.page.getByTestId('user-config-file').setInputFiles({ name: download.suggestedFilename(), mimeType: 'application/json', buffer: Buffer.from(text) });
    expect(await dialogText()).toBe('Vos vues et filtres actuels vont être supprimés et remplacés par ceux du fichier. Continuer ?');
    await answerDialog('Confirmer');
    await expect.poll(dialogText).toMatch(/^Import terminé : 2 vues, 3 filtres et 6 réglages\.\n\n/);
    await answerDialog('OK');

    // New filters, then the views, then the old filters once no view applies them, then the preferences.
    const writes = (await h.requestLog())
      .filter((e) => e.method !== 'GET' && !e.path.endsWith('/fetch'))
      .map((e) => `${e.method} ${e.path.toLowerCase()} ${e.status}`);
    expect(writes.slice(0, 4)).toEqual([
      'POST /api/userfilterpreferences 200',
      'POST /api/userlistpreferences 200',
      'DELETE /api/userlistpreferences 200',
      'DELETE /api/userfilterpreferences 200',
    ]);
    expect(writes.slice(4)).toEqual(['POST /api/userconfig 200']);

    const after = await serverConfiguration();
    const oldIds = new Set([...before.filters, ...before.views].map((r) => String(r.Id)));
    expect(after.filters).toHaveLength(3);
    expect(after.views).toHaveLength(2);
    for (const record of [...after.filters, ...after.views]) {
      expect(oldIds.has(String(record.Id))).toBe(false);
      expect(record.UserId).toBe(ADMIN);
    }
    const filterName = new Map(after.filters.map((f) => [String(f.Id), f.Name]));
    const oldFilterName = new Map(before.filters.map((f) => [String(f.Id), f.Name]));
    const pairs = (views: typeof after.views, names: Map<string, unknown>) =>
      views.map((v) => [v.Name, names.get(String(v.FilterPreferencesId))]).sort();
    expect(pairs(after.views, filterName)).toEqual([
      ['Vue commerciale', 'Clients de Lyon'],
      ['Vue technique', 'Sans contrat'],
    ]);
    expect(pairs(after.views, filterName)).toEqual(pairs(before.views, oldFilterName));
    const content = Object.fromEntries(after.filters.map((f) => [f.Name, f.Content]));
    expect(content['Sans contrat']).toBe('texte libre');
    expect(JSON.parse(String(content['Clients de Lyon']))).toEqual({ Operator: 'AND', Conditions: [{ Rule: { City: 'Lyon' } }] });
  });

  it.each([
    ['a file of version 2', JSON.stringify({ format: 'vorlane2-user-config', version: 2, exportedAt: '2026-12-16T05:00:00.000Z' })],
    ['a file that is not JSON', 'ceci n’est pas du JSON'],
  ])('%s is refused and changes nothing', async (_name, text) => {
    const before = await serverConfiguration();
    await h.clearRequestLog();
    await h.page.getByTestId('user-config-file').setInputFiles({ name: 'autre.json', mimeType: 'application/json', buffer: Buffer.from(text) });
    expect(await dialogText()).toBe("Ce fichier n'est pas un export de configuration Vorlane valide.");
    await answerDialog('OK');
    expect(await h.requestLog()).toEqual([]);
    expect(await serverConfiguration()).toEqual(before);
  });

  it('a reset deletes every view, filter and preference of the user on the server', async () => {
    const before = await serverConfiguration();
    expect(before.filters.length + before.views.length).toBeGreaterThan(0);
    await h.page.getByRole('button', { name: 'Réinitialiser' }).click();
    expect(await dialogText()).toMatch(/^Toute votre configuration va être supprimée/);
    await answerDialog('Réinitialiser');
    await expect.poll(dialogText).toBe(
      `Réinitialisation terminée : ${before.views.length} vues, ${before.filters.length} filtres et 6 réglages supprimés.\n\n` +
        "Redémarrez l'application pour que la nouvelle configuration s'applique partout.",
    );
    await answerDialog('OK');
    expect(await serverConfiguration()).toEqual({ filters: [], views: [] });
    const configs = await h.page.evaluate(async (userId) => {
      const store = (globalThis as unknown as HarnessWindow).userConfigHarness.getStoreByName('userConfig')!;
      store.reset();
      return (await store.getAll(500, 1, { Operator: 'AND', Conditions: [{ Rule: { UserId: userId } }] })).itemIds;
    }, ADMIN);
    expect(configs).toEqual([]);
  });
});
