// The session and the network failing under a signed-in workspace, in Debian's Chromium
// against the devserver (on a database file, so that it can be stopped and started again):
// a save while the server is down says so in the user's words and the window shows it is
// offline until its hubs are back; a session the server refuses asks the password again over
// the workspace, which keeps its tabs and edits, and the refused save is then made. What is
// stored is read back through the API. Build the native devserver first.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';
import { storeContract } from './support/storedContract';

type Screens = W['screens'] & { firstId(endpoint: string): Promise<string | null> };
const shots = process.env.VORLANE_SCREENS_DIR;

let workspace: ScreensWorkspace;
let page: Page;
let agencyId: string;
let siteClientId: string;
let dir: string;
beforeAll(async () => {
  dir = mkdtempSync(path.join(tmpdir(), 'vorlane-recovery-'));
  workspace = await openScreensWorkspace({ db: path.join(dir, 'devserver.sqlite') });
  page = workspace.page;
  agencyId = (await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('agency')))!;
  siteClientId = (await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('siteClient')))!;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

/** A stored contract, written as the signed-in user; answers its id. */
async function newContract(): Promise<string> {
  return storeContract(workspace, { prefix: 'KS', siteClientId, agencyId });
}

async function openContract(id: string) {
  await page.evaluate((i) => (globalThis as W).screens.openSheet('contract', i), id);
  await sheet(id).locator('[data-sheet-title]').waitFor();
}
const sheet = (id: string) => page.locator(`[data-entity-sheet="contract-${id}"]`);
const save = (id: string) => sheet(id).locator('[data-sheet-actions]').first().locator('[data-sheet-action="save"] button').click();
const edit = (id: string, values: Record<string, unknown>) =>
  page.evaluate(([i, v]) => (globalThis as W).screens.update('contract', i as string, v as Record<string, unknown>), [id, values] as const);
const changed = (id: string) => page.evaluate((i) => (globalThis as W).screens.isChanged('contract', i), id);
const status = () => page.getByTestId('session-status').textContent();

/** The stored contract, read with the command-line token. */
async function storedContract(id: string): Promise<Record<string, unknown>> {
  const r = await fetch(`${workspace.servers.businessRoot}contract/fetch`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${workspace.adminToken}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ Filters: { Operator: 'AND', Conditions: [{ Rule: { Id: id } }] } }),
  });
  expect(r.status).toBe(200);
  return ((await r.json()) as { Data: Record<string, unknown>[] }).Data[0]!;
}

/** Until the page has sent nothing for a while: the sheets opened have their records. */
async function quiet(): Promise<void> {
  let seen = -1;
  await expect
    .poll(async () => {
      const now = (await workspace.requestLog()).length;
      const still = now === seen;
      seen = now;
      return still;
    }, { interval: 400, timeout: 20_000 })
    .toBe(true);
}

/** The message of the box on top, closed with its OK. */
async function dialogMessage(): Promise<string> {
  const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
  await box.waitFor();
  const message = (await box.locator('[data-dialog-message]').textContent()) ?? '';
  await box.getByRole('button', { name: 'OK' }).click();
  await box.waitFor({ state: 'detached' });
  return message;
}

describe('the server down', () => {
  it('a save says the server cannot be reached; the window is offline until its hubs are back; the save then stores the edit', async () => {
    const id = await newContract();
    await openContract(id);
    await edit(id, { Information: 'saisi pendant la panne' });
    expect(await page.getByTestId('offline-indicator').count()).toBe(0);

    await workspace.servers.stopServer();
    try {
      await page.getByTestId('offline-indicator').waitFor({ timeout: 20_000 });
      await save(id);
      const message = await dialogMessage();
      expect(message).toContain("Le serveur n'est pas joignable.");
      expect(message).not.toContain('Failed to fetch');
      expect(await status()).toBe('Hors ligne');
      expect(await changed(id)).toBe(true);
      if (shots) await page.screenshot({ path: path.join(shots, 'offline-indicator.png') });
    } finally {
      await workspace.servers.startServer();
    }
    // The hubs' next attempt finds the server: the offline state goes.
    await page.getByTestId('offline-indicator').waitFor({ state: 'detached', timeout: 60_000 });
    expect(await status()).toBe('En ligne');
    await save(id);
    await expect.poll(() => changed(id)).toBe(false);
    expect(await storedContract(id)).toMatchObject({ Information: 'saisi pendant la panne' });
  });
});

describe('a session the server refuses', () => {
  it('asks the password again over the workspace; the tabs and edits stay, and the refused save is made', async () => {
    const first = await newContract();
    const second = await newContract();
    await openContract(first);
    await openContract(second);
    await edit(second, { Information: 'saisi avant l’expiration' });
    const tabs = await page.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id));
    const before = JSON.parse((await page.evaluate(() => localStorage.getItem('vorlane_auth'))) ?? '{}') as { token?: string };
    // A mark the page would lose with a reload.
    await page.evaluate(() => ((globalThis as unknown as { kept: boolean }).kept = true));

    // Nothing else in flight: the save is the call the server refuses.
    await quiet();
    expect(await workspace.hook('expire-token', { userId: workspace.userId })).toEqual({ expired: true });
    await save(second);
    const dialog = page.getByTestId('session-expired');
    await dialog.waitFor();
    expect(await dialog.locator('h3').textContent()).toBe('Votre session a expiré');
    expect(await page.getByTestId('session-expired-user').inputValue()).toBe('claire.martin');
    expect(await page.locator('body').innerText()).not.toContain('Jeton');
    expect(await status()).toBe('Session expirée');
    if (shots) await page.screenshot({ path: path.join(shots, 'session-expired.png') });

    // A wrong password is refused in the dialog; nothing is saved meanwhile.
    await page.getByTestId('session-expired-password').fill('not-the-password');
    await dialog.getByRole('button', { name: 'Se reconnecter' }).click();
    await expect.poll(() => page.getByTestId('session-expired-error').textContent()).toBe('Mot de passe incorrect.');
    expect((await storedContract(second)).Information ?? null).toBeNull();

    // Signing out asks first, over the dialog, since the edit is not saved; cancelled, nothing is lost.
    await dialog.getByRole('button', { name: 'Se déconnecter' }).click();
    const question = page.locator('[role=dialog]:has([data-dialog-message])').last();
    await expect.poll(() => question.locator('h3').textContent()).toBe('Modifications non enregistrées');
    await question.getByRole('button', { name: 'Annuler' }).click();
    await question.waitFor({ state: 'detached' });
    expect(await dialog.isVisible()).toBe(true);
    expect(await changed(second)).toBe(true);

    await page.getByTestId('session-expired-password').fill(workspace.password);
    await dialog.getByRole('button', { name: 'Se reconnecter' }).click();
    await dialog.waitFor({ state: 'detached' });
    await expect.poll(() => changed(second)).toBe(false);
    expect(await storedContract(second)).toMatchObject({ Information: 'saisi avant l’expiration' });
    expect(await page.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id))).toEqual(tabs);
    expect(await page.evaluate(() => (globalThis as unknown as { kept?: boolean }).kept)).toBe(true);
    const after = JSON.parse((await page.evaluate(() => localStorage.getItem('vorlane_auth'))) ?? '{}') as { token?: string };
    expect(after.token).toBeTruthy();
    expect(after.token).not.toBe(before.token);
    expect(await status()).toBe('En ligne');

    // The new session serves the next edit at once.
    await openContract(first);
    await edit(first, { Information: 'après la reconnexion' });
    await save(first);
    await expect.poll(() => changed(first)).toBe(false);
    expect(await storedContract(first)).toMatchObject({ Information: 'après la reconnexion' });
    expect(await page.getByTestId('session-expired').count()).toBe(0);
    expect(workspace.pageErrors).toEqual([]);
  });
});

describe('hubs refused once the session expired', () => {
  it('their final close opens the sign-in rather than signing out; signed in again, the hubs come back', async () => {
    const id = await newContract();
    await openContract(id);
    await page.evaluate(() => ((globalThis as unknown as { kept: boolean }).kept = true));
    await quiet();
    expect(await workspace.hook('expire-token', { userId: workspace.userId })).toEqual({ expired: true });
    // The hubs cut: each of their reconnections is refused for the session, until they close for good.
    expect(((await workspace.hook('drop', { userId: workspace.userId })) as { dropped: number }).dropped).toBeGreaterThan(0);
    await page.getByTestId('offline-indicator').waitFor({ timeout: 20_000 });
    const dialog = page.getByTestId('session-expired');
    await dialog.waitFor({ timeout: 120_000 });
    await page.getByTestId('session-expired-password').fill(workspace.password);
    await dialog.getByRole('button', { name: 'Se reconnecter' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.getByTestId('offline-indicator').waitFor({ state: 'detached', timeout: 30_000 });
    expect(await page.evaluate(() => (globalThis as unknown as { kept?: boolean }).kept)).toBe(true);
    // Live again: another user's change reaches the open sheet.
    await workspace.hook('act-as', { userId: workspace.userId, entity: 'contract', method: 'PATCH', body: [{ Id: id, Instruction: 'vue en direct' }] });
    await expect
      .poll(() => page.evaluate((i) => (globalThis as W).screens.record('contract', i)?.Instruction ?? null, id), { timeout: 20_000 })
      .toBe('vue en direct');
  }, 240_000);
});
