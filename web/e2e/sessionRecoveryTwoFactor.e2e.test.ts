// The sign-in asked again over the workspace for an account with an authenticator, in Debian's
// Chromium against the devserver: julien.bernard's authenticator is set up through the
// authentication service, his session expired by the devserver's test hook; the save asks his
// password, then his code, and is then made (read back through the API). Build the native
// devserver first.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { SignedIn } from './support/storedSession.mjs';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';
import { base32Decode, totp } from './support/totp';
import { storeContract } from './support/storedContract';

type Screens = W['screens'] & { firstId(endpoint: string): Promise<string | null> };

let workspace: ScreensWorkspace;
let page: Page;
let key: Buffer;
let setUpAt: number;

/** julien.bernard signed in with the authenticator he sets up now. */
async function signInWithAuthenticator({ authRoot }: { authRoot: string }, password: string): Promise<SignedIn> {
  const post = async (route: string, body: unknown, headers: Record<string, string> = {}) => {
    const r = await fetch(`${authRoot}api/auth/${route}`, { method: 'POST', headers: { 'Content-Type': 'application/json', ...headers }, body: JSON.stringify(body) });
    return (await r.json()) as Record<string, unknown>;
  };
  const first = await post('login', { Email: 'julien.bernard', Password: password, RememberMachine: false });
  const setup = await post('setup-2fa/initialize', { setupToken: first.twoFactorSetupToken });
  key = base32Decode(String(setup.sharedKey));
  setUpAt = Date.now() / 1000;
  const signedIn = await post('setup-2fa/verify', { code: totp(key, setUpAt) }, { 'X-twofactor-token': String(setup.twoFactorToken) });
  if (!signedIn.token) throw new Error(`authenticator not set up: ${JSON.stringify(signedIn)}`);
  return signedIn as unknown as SignedIn;
}

beforeAll(async () => {
  workspace = await openScreensWorkspace({ signIn: signInWithAuthenticator });
  page = workspace.page;
}, 180_000);
afterAll(async () => workspace?.close());

async function storedContract(id: string): Promise<Record<string, unknown>> {
  const r = await fetch(`${workspace.servers.businessRoot}contract/fetch`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${workspace.adminToken}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ Filters: { Operator: 'AND', Conditions: [{ Rule: { Id: id } }] } }),
  });
  return ((await r.json()) as { Data: Record<string, unknown>[] }).Data[0]!;
}

it('asks the password, then the code of the authenticator, and the refused save is made', async () => {
  const agencyId = (await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('agency')))!;
  const siteClientId = (await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('siteClient')))!;
  const id = await storeContract(workspace, { prefix: 'KT', siteClientId, agencyId });
  await page.evaluate((i) => (globalThis as W).screens.openSheet('contract', i), id);
  const sheet = page.locator(`[data-entity-sheet="contract-${id}"]`);
  await sheet.locator('[data-sheet-title]').waitFor();
  await page.evaluate((i) => (globalThis as W).screens.update('contract', i, { Information: 'avec authentificateur' }), id);
  // Nothing else in flight: the save is the call the server refuses.
  let seen = -1;
  await expect
    .poll(async () => {
      const now = (await workspace.requestLog()).length;
      const still = now === seen;
      seen = now;
      return still;
    }, { interval: 400, timeout: 20_000 })
    .toBe(true);
  expect(await workspace.hook('expire-token', { userId: workspace.userId })).toEqual({ expired: true });

  await sheet.locator('[data-sheet-actions]').first().locator('[data-sheet-action="save"] button').click();
  const dialog = page.getByTestId('session-expired');
  await dialog.waitFor();
  expect(await page.getByTestId('session-expired-user').inputValue()).toBe('julien.bernard');
  await page.getByTestId('session-expired-password').fill(workspace.password);
  await dialog.getByRole('button', { name: 'Se reconnecter' }).click();
  await page.getByTestId('session-expired-code').waitFor();
  // The set-up's code may not serve twice: the next step's, digit by digit.
  const code = totp(key, setUpAt + 30);
  await page.getByTestId('code-digit-0').focus();
  for (const digit of code) await page.keyboard.press(digit);
  await dialog.waitFor({ state: 'detached' });
  await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.isChanged('contract', i), id)).toBe(false);
  expect(await storedContract(id)).toMatchObject({ Information: 'avec authentificateur' });
  expect(workspace.pageErrors).toEqual([]);
});
