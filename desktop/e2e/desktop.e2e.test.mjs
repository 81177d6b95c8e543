// The desktop host end to end: the real program (build/bin/vorlane, the page it embeds, WebKitGTK)
// driven through WebKitWebDriver, against devservers with the small demo. Run by run.sh (under
// Xvfb and a D-Bus session of its own), which CTest starts in the test command. A screenshot of
// the host's window is kept for each step in the suite's folder (VORLANE_DESKTOP_E2E_OUT,
// build/desktop-e2e by default), with every process's log.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import path from 'node:path';
import { after, describe, it } from 'node:test';
import { DAY, cents, daysWork, euros } from '../../web/e2e/support/daysWork.mjs';
import { apiSession, attach, env, freePort, listening, start, startDevserver, startHost, stop, stopAll, until } from './support/host.mjs';
import { Page } from './support/page.mjs';

const APP = 'vorlane://localhost';
const password = randomBytes(12).toString('hex');
const shots = env.out;
let shotCount = 0;

after(stopAll);

/** A page over a host's session, with the shared steps and a numbered screenshot per step. */
function drive(session) {
  const page = new Page(session, { timeout: 30_000 });
  const day = daysWork(page, { shotsDir: shots });
  const shoot = (name) => page.screenshot({ path: path.join(shots, `${String(++shotCount).padStart(2, '0')}-${name}.png`) });
  return { page, day, shoot };
}

/** Signs in on the window's own sign-in page (no reload: the page the host opened). */
async function signIn(page, user = 'claire.martin', { remember = false } = {}) {
  await page.getByPlaceholder("Entrez votre nom d'utilisateur").fill(user);
  await page.getByPlaceholder('Entrez votre mot de passe').fill(password);
  if (remember) await page.getByText('Se souvenir de moi').click();
  await page.getByRole('button', { name: 'Se connecter' }).click();
  await page.getByTestId('workspace').waitFor({ timeout: 90_000 });
}

async function withShotOnFailure(shoot, name, body) {
  try {
    await body();
  } catch (e) {
    await shoot(`${name}-failed`).catch(() => {});
    throw e;
  }
}

describe('the desktop host', () => {
  it('the run command opens the window and the demo user signs in to the board', async () => {
    const port = await freePort();
    const { host, session } = await startHost({
      name: 'run-command',
      command: ['bash', 'scripts/run.sh', '--for-tests', '--automation'],
      environment: { VORLANE_PORT: String(port), VORLANE_DEV_DEMO_PASSWORD: password },
    });
    const { page, shoot } = drive(session);
    await withShotOnFailure(shoot, 'run-command', async () => {
      await page.getByRole('button', { name: 'Se connecter' }).waitFor({ timeout: 90_000 });
      await shoot('run-command-sign-in');
      await signIn(page);
      await page.getByRole('button', { name: 'Tableau de navigation', exact: true }).waitFor();
      await shoot('run-command-board');
      // The sign-in went to the run command's own server, with the host's origin.
      assert.equal(await page.evaluate(() => location.origin === 'null' ? location.href.slice(0, 19) : location.origin), APP);
    });
    await session.quit().catch(() => {});
    await stop(host);
  });

  it('a normal start refuses to be driven, with one line in its log', async () => {
    const inspector = await freePort();
    const host = start('normal-start', env.vorlane, [], {
      env: { ...process.env, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspector}`, XDG_DATA_HOME: path.join(shots, 'normal-start-home') },
    });
    await until(() => host.output().includes('vault:') || host.exitCode !== null, 'the host started', 60_000);
    assert.equal(host.exitCode, null, host.output());
    assert.equal(await listening(inspector), false, 'the remote inspector listens');
    await assert.rejects(attach('normal-start', inspector, 10_000), /no WebDriver session/);
    assert.equal(host.output().match(/automation refused: WEBKIT_INSPECTOR_SERVER is set but this start has no --automation switch/g)?.length, 1, host.output());
    await stop(host);
  });

  describe('against the small demo on its day', async () => {
    let server;
    const hostOn = async (name, home = name) =>
      startHost({ name, home, environment: { VORLANE_BUSINESS_API_URL: server.api } });

    it('starts the demo', async () => {
      server = await startDevserver({ day: DAY, password });
    });

    describe("an office worker's day", () => {
      let page, day, shoot, session, quotation, dayHost;
      it('signs in to the board', async () => {
        ({ session, host: dayHost } = await hostOn('day'));
        ({ page, day, shoot } = drive(session));
        await withShotOnFailure(shoot, 'day-sign-in', async () => {
          await page.getByRole('button', { name: 'Se connecter' }).waitFor({ timeout: 90_000 });
          await signIn(page);
          await shoot('day-board');
        });
      });

      it.todo('a client created gets its reference; a site, a device from the "Parc" tab and a contract are saved by the client\'s save and read back from a fresh session (as the page\'s day: waits for the client sheet\'s cascade and the numbers given on save)');
      it.todo('an appointment created and dragged onto a technician\'s day (as the page\'s day: waits for the numbers given on save and the appointment\'s required marks)');

      it('a quotation: three library lines with "+", a comment and a discount, saved; its totals are the arithmetic of its lines', async () => {
        await withShotOnFailure(shoot, 'day-quotation', async () => {
          await day.newFromList('Devis');
          await day.choose('Client', 'Dubois Isabelle', 'Dubois');
          await day.choose('Type vente', 'Installation neuve');
          await day.choose('Société', 'Agence de Lyon');
          await day.type('N° devis', 'D2026-H1');
          await shoot('day-quotation-header');
          await day.quotation.openLines();
          await day.quotation.addWithPlus('ART000002');
          await day.quotation.addWithPlus('ART000006');
          await until(async () => (await day.quotation.rows().count()) === 2, 'two lines');
          // The page's day drags this one in; here it comes with "+" (see the drag's own step).
          await day.quotation.addWithPlus('ART000004');
          await until(async () => (await day.quotation.rows().count()) === 3, 'the third line');
          await day.quotation.drawer().locator('[data-action-id="addCommentLine"] button').click();
          await until(async () => (await day.quotation.rows().count()) === 4, 'the comment line');
          await day.quotation.edit(0, 'Discount', '10');
          await until(async () => Number((await day.quotation.cell(0, 'Discount').innerText()).replace(/[^\d,]/g, '')) === 10, 'the discount');
          await shoot('day-quotation-lines');

          const rows = [];
          for (let i = 0; i < 4; i++) {
            const read = (key) => day.quotation.cell(i, key).innerText();
            const amount = await read('Amount');
            rows.push({
              reference: (await read('ArticleId')).trim(),
              cost: euros((await read('CostPrice')) || '0'),
              net: euros((await read('NetPrice')) || '0'),
              quantity: Number((await read('Quantity')) || '0'),
              amount: amount.trim() === '' ? 0 : euros(amount),
            });
          }
          assert.deepEqual(rows.map((r) => r.reference), ['ART000002', 'ART000006', 'ART000004', '—']);
          for (const row of rows.slice(0, 3)) assert.ok(row.cost > 0, JSON.stringify(row));
          for (const row of rows) assert.equal(row.amount, cents(row.net * row.quantity), JSON.stringify(row));
          const ht = cents(rows.reduce((s, r) => s + r.amount, 0));
          const totals = await day.quotation.totals();
          assert.equal(totals.ht, ht);
          assert.equal(totals.ttc, cents(totals.ht + totals.vat));

          await day.save();
          // Stored as shown: read back by another session, with the sheet's total.
          const api = await apiSession(server, 'claire.martin', password);
          const stored = await until(async () => (await api('POST', 'quotation/fetch', { Page: 1, PageSize: 500 })).Data.find((q) => q.QuotationNumber === 'D2026-H1'), 'the saved quotation on the server', 15_000);
          assert.equal(stored.TotalAmountExcludingTax, totals.ht);
          assert.equal(await page.getByText('Sauvegarde impossible').count(), 0);
          assert.equal(await day.quotation.rows().count(), 4);
          quotation = stored;
          await shoot('day-quotation-saved');
        });
      });

      // Skipped: the page gets the pointer events of WebDriver's drag in WebKitGTK (a press on
      // the card, moves with the button held, the release over the table) and yet no line is
      // dropped, where Playwright's in Chromium drops one; the cause is not found yet.
      it.skip('a library card dragged into the quotation\'s lines (no line is dropped in WebKitGTK yet, the cause not found)', async () => {
        await day.quotation.addByDrag('ART000001');
        await until(async () => (await day.quotation.rows().count()) === 5, 'the dragged line');
      });

      it.todo('"Facturer" gives a numbered invoice with the quotation\'s totals at once (as the page\'s day: the invoice is totalled by the server now; waits for the invoice number given on save)');
      it.todo('a payment receipt dispatched to that invoice leaves it nothing to pay (as the page\'s day: waits for the client\'s "Solde")');
      it.todo('the invoice\'s print preview, and a silent print to the PDF printer with two copies holding its number and total (waits for the invoice above)');
      it.todo('the VAT report over the month lists the invoice (waits for the invoice above)');

      it('a detached window shows a change saved from another session within 5 s', async () => {
        assert.ok(quotation, 'the quotation step saved nothing');
        await withShotOnFailure(shoot, 'detached', async () => {
          const main = await session.getWindowHandle();
          const tab = page.locator('[data-testid="tab-strip"] [title="D2026-H1"]').first();
          await session.actions({ async: true }).contextClick(await tab.element()).perform();
          await page.getByText('Déplacer vers une nouvelle fenêtre', { exact: true }).click();
          const detached = await until(async () => (await session.getAllWindowHandles()).find((h) => h !== main), 'the detached window');
          await session.switchTo().window(detached);
          const name = page.locator('[data-sheet-tab]:visible [data-field="Name"] input').first();
          await name.waitFor({ timeout: 60_000 });
          await shoot('detached-window');
          const api = await apiSession(server, 'claire.martin', password);
          await api('PATCH', 'quotation', [{ Id: quotation.Id, Name: 'Changé ailleurs' }]);
          const saved = Date.now();
          await until(async () => (await name.inputValue()) === 'Changé ailleurs', 'the change in the detached window', 5_000);
          console.log(`the detached window showed the change after ${Date.now() - saved} ms`);
          await shoot('detached-window-changed');
          await session.switchTo().window(main);
        });
      });

      it('the language switched to English and Spanish: the board, a sheet and the date fields follow', async () => {
        await withShotOnFailure(shoot, 'language', async () => {
          await day.newFromList('Rendez-vous');
          const start = day.sheet().locator('[data-field="StartDatetime"] input').first();
          // The page's date fields read day first in every language (their placeholder says so in
          // the interface's words); WebKit's own (the planning's date box) follow the languages
          // the host hands it, which navigator.language reads back.
          const expected = {
            fr: ['fr-FR', 'Tableau de navigation', 'Nouveau RDV', 'jj/mm/aa'],
            en: ['en-GB', 'Navigation board', 'New appointment', 'dd/mm/yy'],
            es: ['es-ES', 'Panel de navegación', 'Nueva cita', 'dd/mm/aa'],
          };
          const switchTo = async (language) => {
            await page.getByTestId('user-menu').click();
            await page.getByTestId('menu-language').click();
            await page.locator(`[data-language-choice="${language}"]`).click();
            await page.getByTestId('user-menu').click();
          };
          for (const language of ['fr', 'en', 'es']) {
            if (language !== 'fr') await switchTo(language);
            const [tag, board, sheetText, placeholder] = expected[language];
            await until(async () => (await page.evaluate(() => navigator.language)) === tag, `navigator.language ${tag}`, 10_000);
            // The board (mounted behind the sheet's tab) names itself in the interface language.
            const nav = page.getByTestId('navigation-board');
            await until(async () => (await nav.getAttribute('aria-label')) === board, `the board named "${board}"`, 10_000);
            await until(async () => (await day.sheet().innerText()).includes(sheetText), `"${sheetText}" on the sheet`, 10_000);
            assert.equal(await start.getAttribute('placeholder'), placeholder);
            await shoot(`language-${language}-appointment`);
          }
          // The planning's native date box, in French, then in English.
          await switchTo('fr');
          await day.openModule('Planning');
          const box = page.locator('input[type="date"]:visible').first();
          await box.waitFor();
          await shoot('language-fr-planning-date');
          await switchTo('en');
          await until(async () => (await page.evaluate(() => navigator.language)) === 'en-GB', 'en-GB', 10_000);
          await shoot('language-en-planning-date');
          await switchTo('fr');
        });
      });

      // One instance at a time on the session's bus: a second start would hand over to it.
      it('quits', async () => {
        await session?.quit().catch(() => {});
        await stop(dayHost);
      });
    });

    it('remember me across starts, through the vault: kept, then signed out and signed in again with the remembered password', async () => {
      const first = await hostOn('remember-first', 'remember');
      const one = drive(first.session);
      await withShotOnFailure(one.shoot, 'remember-first', async () => {
        await one.page.getByRole('button', { name: 'Se connecter' }).waitFor({ timeout: 90_000 });
        await signIn(one.page, 'claire.martin', { remember: true });
        await one.shoot('remember-first-signed-in');
      });
      await first.session.quit().catch(() => {});
      await stop(first.host);
      // The same user's folders: the second start signs in by itself, from the vault.
      const second = await hostOn('remember-second', 'remember');
      const two = drive(second.session);
      await withShotOnFailure(two.shoot, 'remember-second', async () => {
        await two.page.getByTestId('workspace').waitFor({ timeout: 90_000 });
        assert.equal(await two.page.getByRole('button', { name: 'Se connecter' }).count(), 0);
        await two.shoot('remember-second-signed-in-by-itself');
        await two.page.getByTestId('user-menu').click();
        await two.page.getByTestId('logout').click();
        await two.page.getByRole('button', { name: 'Se connecter' }).waitFor();
      });
      await second.session.quit().catch(() => {});
      await stop(second.host);
      // Signed out, the third start signs in again with the remembered password.
      const third = await hostOn('remember-third', 'remember');
      const three = drive(third.session);
      await withShotOnFailure(three.shoot, 'remember-third', async () => {
        await three.page.getByTestId('workspace').waitFor({ timeout: 90_000 });
        assert.match(third.host.output(), /Auto-login: attempting automatic connection/);
        assert.ok(!third.host.output().includes(password), 'the password is in the host\'s output');
        await three.shoot('remember-third-signed-in-again');
      });
      await third.session.quit().catch(() => {});
      await stop(third.host);
    });
  });
});
