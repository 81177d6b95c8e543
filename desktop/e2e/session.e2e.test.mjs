// The session refused under the real host: the demo user edits a contract, the server expires
// her session (the devserver's test hook), the save opens the sign-in over the workspace, and
// once the password is typed again the tabs are as they were and the edit is stored, read back
// through the API by another session; the server stopped then, the window shows it is offline.
// A screenshot of each step is kept in the suite's folder.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import path from 'node:path';
import { after, describe, it } from 'node:test';
import { DAY, apiSession, daysWork } from '../../web/e2e/support/daysWork.mjs';
import { env, startDevserver, startHost, stop, stopAll, until } from './support/host.mjs';
import { Page } from './support/page.mjs';

const password = randomBytes(12).toString('hex');
const hooks = randomBytes(24).toString('hex');
const shots = env.out;

after(stopAll);

describe('the desktop host, its session refused', () => {
  it('asks the password again over the workspace; the tabs stay and the refused save is made', async () => {
    const server = await startDevserver({ day: DAY, password, hooks });
    const { host, session } = await startHost({ name: 'session-refused', environment: { VORLANE_BUSINESS_API_URL: server.api } });
    const page = new Page(session, { timeout: 30_000 });
    const day = daysWork(page, { shotsDir: shots });
    const shoot = (name) => page.screenshot({ path: path.join(shots, `session-${name}.png`) });
    const hook = async (name, body) => {
      const r = await fetch(`${server.api}_devserver/${name}`, {
        method: 'POST', headers: { 'content-type': 'application/json', authorization: `Bearer ${hooks}` }, body: JSON.stringify(body),
      });
      return r.json();
    };
    const requests = async () =>
      (await (await fetch(`${server.api}_devserver/requests`, { headers: { authorization: `Bearer ${hooks}` } })).json()).length;
    try {
      await page.getByRole('button', { name: 'Se connecter' }).waitFor({ timeout: 90_000 });
      await page.getByPlaceholder("Entrez votre nom d'utilisateur").fill('claire.martin');
      await page.getByPlaceholder('Entrez votre mot de passe').fill(password);
      await page.getByRole('button', { name: 'Se connecter' }).click();
      await page.getByTestId('workspace').waitFor({ timeout: 90_000 });

      await day.openModule('Contrats');
      await day.list().locator('td[data-item-id]').first().waitFor();
      await (await day.listCell('CT21001')).dblclick();
      await day.sheet().getByText('Entretien pompe à chaleur').first().waitFor();
      const text = `Saisi avant l'expiration ${randomBytes(3).toString('hex')}`;
      await day.type('Informations', text);
      const tabs = await page.locator('[data-tab-id]').count();
      // Nothing else in flight: the save is the call the server refuses.
      let seen = -1;
      await until(async () => {
        const now = await requests();
        const still = now === seen;
        seen = now;
        return still;
      }, 'the page quiet', 20_000, 400);
      const me = (await (await fetch(`${server.auth}api/auth/login`, {
        method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ Email: 'claire.martin', Password: password }),
      })).json()).user.id;
      assert.deepEqual(await hook('expire-token', { userId: me }), { expired: true });

      await day.save();
      const dialog = page.getByTestId('session-expired');
      await dialog.waitFor();
      assert.equal(await dialog.locator('h3').textContent(), 'Votre session a expiré');
      assert.equal(await page.getByTestId('session-expired-user').inputValue(), 'claire.martin');
      assert.ok(!(await page.locator('body').innerText()).includes('Jeton'), 'the page says "Jeton"');
      // The dialog drawn (its first frame), then kept.
      await page.waitForTimeout(500);
      await shoot('expired');
      await page.getByTestId('session-expired-password').fill(password);
      await dialog.getByRole('button', { name: 'Se reconnecter' }).click();
      await dialog.waitFor({ state: 'detached' });

      const reader = await apiSession(server, 'claire.martin', password);
      await until(async () => (await reader.read('contract', 'ContractNumber', 'CT21001'))[0]?.Information === text, 'the edit stored', 20_000);
      assert.equal(await page.locator('[data-tab-id]').count(), tabs);
      assert.equal(await day.field('Informations').locator('input, textarea').first().inputValue(), text);
      await shoot('signed-in-again');

      // The server gone, the window says it is offline, discreetly, beside the user button.
      assert.equal(await page.getByTestId('offline-indicator').count(), 0);
      await stop(server.child);
      await page.getByTestId('offline-indicator').waitFor({ timeout: 30_000 });
      assert.equal((await page.getByTestId('offline-indicator').innerText()).trim(), 'Hors ligne');
      await shoot('offline');
    } catch (e) {
      await shoot('failed').catch(() => {});
      throw e;
    } finally {
      await session.quit().catch(() => {});
      await stop(host);
    }
  });
});
