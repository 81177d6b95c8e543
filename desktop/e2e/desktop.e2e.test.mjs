// The desktop host end to end: the real program (build/bin/vorlane, the page it embeds, WebKitGTK)
// driven through WebKitWebDriver, against devservers with the small demo. Run by run.sh (under
// Xvfb and a D-Bus session of its own), which CTest starts in the test command. A screenshot of
// the host's window is kept for each step in the suite's folder (VORLANE_DESKTOP_E2E_OUT,
// build/desktop-e2e by default), with every process's log.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { after, describe, it } from 'node:test';
import { DAY, apiSession, cents, daysWork, euros } from '../../web/e2e/support/daysWork.mjs';
import { attach, env, freePort, listening, start, startDevserver, startHost, stop, stopAll, until } from './support/host.mjs';
import { Page } from './support/page.mjs';
import { demoBillingSteps } from './demoBillingSteps.mjs';
import { sheetKitSteps } from './sheetKitSteps.mjs';
import { textLayoutSteps } from './textLayoutSteps.mjs';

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

/** The PDF queues run.sh set up (cups_setup.sh's answer), or null when there are none. */
function cupsQueues() {
  if (process.env.VORLANE_DESKTOP_E2E_CUPS !== '0') return null;
  const said = Object.fromEntries(readFileSync(path.join(shots, 'cups.txt'), 'utf8').split('\n').map((l) => l.split('=')).filter((kv) => kv.length === 2));
  if (!said.VORLANE_TEST_PRINTERS) return null;
  return { printers: said.VORLANE_TEST_PRINTERS.split(' '), dirs: said.VORLANE_TEST_PDF_DIRS.split(':') };
}

/** A PDF written into one of `dirs` since `since` whose text holds `needle`, or null. */
function printedPdf(dirs, since, needle) {
  for (const dir of dirs) {
    let names = [];
    try {
      names = readdirSync(dir);
    } catch {
      continue;
    }
    for (const name of names.filter((n) => n.endsWith('.pdf'))) {
      const file = path.join(dir, name);
      try {
        if (statSync(file).mtimeMs < since - 1000) continue;
        if (execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' }).includes(needle)) return file;
      } catch {
        // Still being written.
      }
    }
  }
  return null;
}

/** A picker's choice, tried again when its list closes before the option shows. */
async function chooseAgain(page, day, label, text, search = text) {
  const timeout = page.timeout;
  page.setDefaultTimeout(8_000);
  try {
    for (let attempt = 1; ; attempt++) {
      try {
        return await day.choose(label, text, search);
      } catch (e) {
        if (attempt === 3) throw e;
        await page.getByRole('option').first().waitFor({ state: 'hidden', timeout: 2_000 }).catch(() => {});
      }
    }
  } finally {
    page.setDefaultTimeout(timeout);
  }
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
      let page, day, shoot, session, quotation, dayHost, clientReference, quotationNumber, quotationTotals, invoiceNumber;
      it('signs in to the board', async () => {
        ({ session, host: dayHost } = await hostOn('day'));
        ({ page, day, shoot } = drive(session));
        await withShotOnFailure(shoot, 'day-sign-in', async () => {
          await page.getByRole('button', { name: 'Se connecter' }).waitFor({ timeout: 90_000 });
          await signIn(page);
          await shoot('day-board');
        });
      });

      it('a client created with its site gets its reference', async () => {
        await withShotOnFailure(shoot, 'day-client', async () => {
          await day.newClientWithSite();
          await shoot('day-client-new');
          await day.save();
          const reference = day.field('Référence').locator('input');
          await until(async () => /^C\d{5}$/.test(await reference.inputValue()), 'the client\'s reference', 15_000);
          clientReference = await reference.inputValue();
          await shoot('day-client-saved');
        });
      });

      it('a device added from the client\'s "Parc" tab and a contract from its "Contrats" tab, each saved by the client\'s save and read back by another session', async () => {
        assert.ok(clientReference, 'the client step saved nothing');
        await withShotOnFailure(shoot, 'day-park', async () => {
          const sheet = day.sheet();
          await day.deviceFromPark('Dupré - Lyon', 'SN-DAY-0131');
          await shoot('day-park-device');
          await day.save();
          const { read } = await apiSession(server, 'claire.martin', password);
          await until(async () => (await read('device', 'SerialNumber', 'SN-DAY-0131')).length === 1, 'the device on the server', 15_000);
          const [device] = await read('device', 'SerialNumber', 'SN-DAY-0131');
          const placements = await read('sitedevice', 'DeviceId', device.Id);
          assert.deepEqual(placements.map((p) => [p.SiteId, p.ExitDate]), [[device.SiteId, null]]);
          const [site] = await read('site', 'Id', device.SiteId);
          assert.equal(site.Name, 'Dupré - Lyon');
          await shoot('day-park-saved');
          // A maintenance contract: its company chosen, saved by the client's save, numbered.
          await day.contractFromContracts('Agence de Lyon', 'Lyon');
          await day.save();
          const [link] = await read('siteclient', 'SiteId', device.SiteId);
          const numbers = await until(async () => {
            const found = (await read('contract', 'SiteClientId', link.Id)).map((c) => String(c.ContractNumber ?? ''));
            return found.length === 1 && /^CT\d+$/.test(found[0]) ? found : null;
          }, 'the numbered contract on the server', 15_000);
          await sheet.getByText(numbers[0]).first().waitFor();
          await shoot('day-contract-saved');
        });
      });

      it('the new client chosen on a quotation brings its reference, site and address from the server', async () => {
        assert.ok(clientReference, 'the client step saved nothing');
        await withShotOnFailure(shoot, 'day-client-chosen', async () => {
          await day.newFromList('Devis');
          await day.choose('Client', 'Dupré Hélène', 'Dupré');
          const panel = day.sheet();
          await panel.getByText(clientReference).first().waitFor();
          await until(async () => (await panel.innerText()).replace(/\s+/g, ' ').includes('12 rue des Lilas'), 'the client\'s address');
          assert.ok((await panel.innerText()).replace(/\s+/g, ' ').includes('69003 Lyon'));
          await until(async () => (await day.field('Site').innerText()).includes('Dupré - Lyon'), 'the client\'s site');
          await shoot('day-client-on-a-quotation');
        });
      });

      let appointmentNumber;
      it('an appointment created and saved gets its number', async () => {
        await withShotOnFailure(shoot, 'day-appointment', async () => {
          await day.newFromList('Rendez-vous');
          await day.choose('Client', 'Dubois Isabelle', 'Dubois');
          // Just after the client is chosen, the sheet's cascade can close the list as it opens.
          await chooseAgain(page, day, "Type d'intervention", 'Dépannage');
          await day.choose('Tranche horaire', 'Matin');
          // Choosing the client empties the agency: it is chosen again.
          await day.choose('Société', 'Agence de Lyon');
          await day.save();
          await day.sheet().getByText('Non planifié').waitFor();
          assert.equal(await page.getByText('Sauvegarde impossible').count(), 0);
          const numberBox = day.field('N° RDV').locator('input');
          await until(async () => /^RDV/.test(await numberBox.inputValue()), 'the appointment\'s number', 15_000);
          appointmentNumber = await numberBox.inputValue();
          await shoot('day-appointment-saved');
        });
      });
      it('the appointment dragged from "Sans date" onto a technician\'s 10:00 in the planning', async () => {
        assert.ok(appointmentNumber, 'the appointment step saved nothing');
        await withShotOnFailure(shoot, 'day-appointment-drag', async () => {
          const { to, slot, column } = await day.dragOntoPlanning(appointmentNumber, 'Catherine Vincent', { beforeDrag: () => shoot('day-planning-undated') });
          const event = page.locator('.ec-event.planning-appointment').filter({ hasText: 'Dubois' }).first();
          await event.waitFor({ timeout: 10_000 });
          const box = await event.boundingBox();
          assert.ok(Math.abs(box.x + box.width / 2 - to.x) < column.width / 2, JSON.stringify({ box, to }));
          assert.ok(Math.abs(box.y - slot.y) < slot.height, JSON.stringify({ box, slot }));
          await shoot('day-planning-dragged');
        });
      });

      it('a quotation: two library lines with "+" and one dragged from its card, a comment and a discount, saved; its totals are the arithmetic of its lines', async () => {
        await withShotOnFailure(shoot, 'day-quotation', async () => {
          await day.newFromList('Devis');
          await day.choose('Client', 'Dubois Isabelle', 'Dubois');
          // A counter sale, finished and ordered by the client, so that it can be invoiced.
          await day.choose('Type vente', 'Vente comptoir');
          await day.choose('Société', 'Agence de Lyon');
          await day.tick('Terminé');
          await day.tick('Commande client');
          await shoot('day-quotation-header');
          await day.quotation.openLines();
          await day.quotation.addWithPlus('ART000002');
          await day.quotation.addWithPlus('ART000006');
          await until(async () => (await day.quotation.rows().count()) === 2, 'two lines');
          // The third one dragged from its card below the last line, as the page's day does.
          await day.quotation.addByDrag('ART000004');
          await until(async () => (await day.quotation.rows().count()) === 3, 'the dragged line');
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
          // 20 % VAT on the three articles, chosen in each line's editor.
          for (const index of [0, 1, 2]) await day.quotation.setVat(index, '20');
          await until(async () => (await day.quotation.totals()).vat === cents(ht * 0.2), 'the VAT of the lines', 10_000);
          const totals = await day.quotation.totals();
          assert.equal(totals.ht, ht);
          assert.equal(totals.ttc, cents(totals.ht + totals.vat));
          quotationTotals = totals;

          await day.save();
          // Numbered by the server on its save: the sheet's tab shows the number.
          const tab = page.locator('[data-tab-id]', { hasText: /^D2026\d+$/ });
          await until(async () => (await tab.count()) > 0, 'the quotation\'s number in its tab', 15_000);
          quotationNumber = (await tab.first().innerText()).trim();
          // Stored as shown: read back by another session, with the sheet's total.
          const api = await apiSession(server, 'claire.martin', password);
          const stored = await until(async () => (await api('POST', 'quotation/fetch', { Page: 1, PageSize: 500 })).Data.find((q) => q.QuotationNumber === quotationNumber), 'the saved quotation on the server', 15_000);
          assert.equal(stored.TotalAmountExcludingTax, totals.ht);
          assert.equal(await page.getByText('Sauvegarde impossible').count(), 0);
          assert.equal(await day.quotation.rows().count(), 4);
          quotation = stored;
          await shoot('day-quotation-saved');
        });
      });

      it('"Facturer" gives a numbered invoice with the quotation\'s totals at once', async () => {
        assert.ok(quotationTotals, 'the quotation step saved nothing');
        await withShotOnFailure(shoot, 'day-invoice', async () => {
          await day.invoiceQuotation();
          await shoot('day-invoiced');
          await day.openInvoiceOf(quotationNumber);
          const shown = await day.invoiceTotals();
          await shoot('day-invoice');
          assert.deepEqual({ ht: shown.ht, vat: shown.vat, ttc: shown.ttc }, quotationTotals);
          invoiceNumber = await day.field('N° facture').locator('input').inputValue();
          assert.match(invoiceNumber, /^F2026\d+$/);
          // Nothing paid yet: the whole amount is due.
          assert.equal(shown.due, quotationTotals.ttc);
          // As the server made it, read by another session.
          const api = await apiSession(server, 'claire.martin', password);
          const stored = (await api('POST', 'invoice/fetch', { Page: 1, PageSize: 500 })).Data?.find((i) => i.InvoiceNumber === invoiceNumber);
          if (stored?.TotalAmountWithoutTax !== undefined) assert.equal(stored.TotalAmountWithoutTax, quotationTotals.ht);
        });
      });

      it('a partial receipt dispatched to that invoice leaves the right remaining amount and moves the client\'s balance; a second one for the rest leaves 0', async () => {
        assert.ok(invoiceNumber, 'the invoice step made nothing');
        await withShotOnFailure(shoot, 'day-receipt', async () => {
          await day.openInvoiceOf(quotationNumber);
          const before = await day.invoiceTotals();
          const balanceBefore = await day.balance();
          // Half of what is due, in whole euros: the rest is left to pay.
          const partial = Math.floor(before.due / 2);
          assert.ok(partial > 0, `nothing to pay in part of ${before.due}`);
          // The whole amount due is dispatched onto the invoice at first: only the part is.
          await day.receiptOnInvoice(partial, { share: partial });
          await shoot('day-receipt-dispatched');
          await day.save();
          await page.waitForTimeout(1500);
          assert.equal(await page.getByText('Sauvegarde impossible').count(), 0);
          await shoot('day-receipt-saved');
          await day.openInvoiceOf(quotationNumber);
          await until(async () => (await day.invoiceTotals()).paid === partial, `the invoice paid ${partial} €`, 15_000);
          const after = await day.invoiceTotals();
          assert.equal(after.due, cents(before.due - partial));
          assert.equal(await day.balance(), cents(balanceBefore + partial));
          await shoot('day-invoice-paid-in-part');

          // A second receipt for what is left, dispatched whole onto the invoice: nothing remains due.
          await day.receiptOnInvoice(after.due);
          await shoot('day-receipt-rest-dispatched');
          await day.save();
          await page.waitForTimeout(1500);
          assert.equal(await page.getByText('Sauvegarde impossible').count(), 0);
          await day.openInvoiceOf(quotationNumber);
          await until(async () => (await day.invoiceTotals()).due === 0, 'nothing left due on the invoice', 15_000);
          assert.equal(await day.balance(), cents(balanceBefore + partial + after.due));
          await shoot('day-invoice-paid');
        });
      });

      it('the invoice\'s print preview holds the client\'s name and address; two copies printed silently to the PDF printer hold its number and total', async () => {
        assert.ok(invoiceNumber, 'the invoice step made nothing');
        await withShotOnFailure(shoot, 'day-print', async () => {
          await day.openInvoiceOf(quotationNumber);
          const { ttc } = await day.invoiceTotals();
          await page.getByRole('button', { name: 'Aperçu live facture' }).first().click();
          const preview = page.locator('.preview-page').first();
          await preview.waitFor();
          await until(async () => (await preview.innerText()).includes('Dubois'), 'the client in the preview');
          const text = (await preview.innerText()).replace(/\s+/g, ' ');
          assert.ok(text.includes('78 avenue de la Gare'), text);
          assert.ok(text.includes('69100 Villeurbanne'), text);
          await shoot('day-invoice-preview');

          const queues = cupsQueues();
          if (!queues) {
            console.log(`no PDF printer, the silent print is not checked: ${readFileSync(path.join(shots, 'cups.txt'), 'utf8').trim()}`);
            return;
          }
          const printer = queues.printers[0];
          await page.getByRole('tab', { name: 'Impression', exact: true }).click();
          const picker = page.getByTestId('printer-picker');
          const select = picker.locator('[data-testid="printer-select"]');
          await select.waitFor();
          // The queue chosen as the list's change gives it to the page.
          await session.executeScript(`const [el, value] = arguments;
            Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(el, value);
            el.dispatchEvent(new Event('change', { bubbles: true }));`, await select.elementHandle(), printer);
          const copies = picker.locator('input[inputmode="decimal"]');
          await copies.fill('2');
          await copies.press('Tab');
          const since = Date.now();
          await picker.getByRole('button', { name: 'Imprimer', exact: true }).click();
          const confirm = page.getByRole('dialog').filter({ hasText: `Imprimer 2 exemplaires sur « ${printer} » ?` });
          await confirm.waitFor();
          await shoot('day-print-confirm');
          await confirm.getByRole('button', { name: 'Imprimer', exact: true }).click();
          // Where it went, said once the job is with the printer.
          const done = page.locator('[data-toast=success]').filter({ hasText: `Imprimé sur « ${printer} » : 2 exemplaires.` });
          await done.waitFor({ timeout: 120_000 });
          // cups-pdf writes one file for the job (other suites print to these queues too: the
          // file is the one after this print that holds this invoice's number).
          const pdf = await until(() => printedPdf(queues.dirs, since, invoiceNumber), `a PDF of ${invoiceNumber}`, 120_000);
          const printed = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
          const total = ttc.toLocaleString('fr-FR', { minimumFractionDigits: 2 }).replace(/[\s\u00a0\u202f]/g, ' ');
          const flat = printed.replace(/[\s\u00a0\u202f]+/g, ' ');
          assert.ok(flat.includes(total), `${total} not in the PDF:\n${printed}`);
          // Two copies in the one job: the number on each of them.
          assert.ok(flat.split(invoiceNumber).length - 1 >= 2, `${invoiceNumber} once only in the PDF:\n${printed}`);
          const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }))?.[1]);
          assert.ok(pages >= 2 && pages % 2 === 0, `${pages} pages`);
          console.log(`printed ${pdf}: ${pages} pages`);
          await shoot('day-printed');
        });
      });

      it('the VAT report over the month\'s invoices lists the invoice: with it, its rate\'s row grows by its amounts', async () => {
        assert.ok(invoiceNumber, 'the invoice step made nothing');
        await withShotOnFailure(shoot, 'day-vat', async () => {
          await day.openModule('Factures');
          const list = day.list();
          await list.locator('td[data-item-id]').first().waitFor();
          const idsOf = (cells) => cells.evaluateAll((els) => [...new Set(els.map((e) => e.getAttribute('data-item-id')))]);
          const [mine] = await idsOf(list.locator('td[data-field="QuotationId"]', { hasText: quotationNumber }));
          assert.ok(mine, 'the invoice is not in the list');
          // The host runs on the machine's clock: the invoice's month is today's.
          const date = (await list.locator(`td[data-field="Date"][data-item-id="${mine}"]`).first().innerText()).trim();
          const monthOf = date.slice(2);
          const month = await idsOf(list.locator('td[data-field="Date"]', { hasText: new RegExp(`${monthOf.replace('/', '\\/')}$`) }));
          assert.ok(month.includes(mine), `${date}: ${month}`);
          const vatReport = async (ids) => {
            await day.openModule('Factures');
            await list.locator(`td[data-item-id="${ids[0]}"]`).first().click();
            for (const id of ids.slice(1)) await list.locator(`td[data-item-id="${id}"]`).first().click({ modifiers: ['Control'] });
            await list.locator('[data-action-id=preview] button').first().click();
            const chooser = page.getByTestId('selection-print-chooser');
            await chooser.getByText(`${ids.length} éléments sélectionnés`, { exact: false }).waitFor();
            await chooser.getByRole('button', { name: 'T.V.A. Factures', exact: true }).click();
            const report = page.locator('.preview-pages-wrapper');
            await report.locator('.report-header .subtitle').getByText(`${ids.length} factures`, { exact: true }).waitFor();
            const rows = {};
            for (const line of (await report.innerText()).split('\n')) {
              const m = /^(TVA [\d,]+ %)\t(.+€)\t(.+€)$/.exec(line.trim());
              if (m) rows[m[1]] = { ht: euros(m[2]), vat: euros(m[3]) };
            }
            return rows;
          };
          const without = month.length > 1 ? await vatReport(month.filter((id) => id !== mine)) : {};
          const withIt = await vatReport(month);
          await shoot('day-vat-report');
          const rate = withIt['TVA 20 %'];
          assert.ok(rate, JSON.stringify(withIt));
          const before = without['TVA 20 %'] ?? { ht: 0, vat: 0 };
          assert.equal(cents(rate.ht - before.ht), quotationTotals.ht);
          assert.equal(cents(rate.vat - before.vat), quotationTotals.vat);
        });
      });

      it('a detached window shows a change saved from another session within 5 s', async () => {
        assert.ok(quotation, 'the quotation step saved nothing');
        await withShotOnFailure(shoot, 'detached', async () => {
          const main = await session.getWindowHandle();
          // The day's sheets fill the strip: the ones shown before the quotation's are closed
          // (with their close marks) until its tab is in the strip again.
          for (let i = 0; i < 15; i++) {
            const closed = await session.executeScript(`const strip = document.querySelector('[data-testid="tab-strip"]');
              if (strip.querySelector('[title=' + JSON.stringify(arguments[0]) + ']')) return 'shown';
              const marks = [...strip.querySelectorAll('[data-testid^="close-"]')];
              if (marks.length === 0) return 'none';
              marks[0].click();
              return 'closed';`, quotationNumber);
            if (closed !== 'closed') break;
            await page.waitForTimeout(200);
          }
          const tab = page.locator(`[data-testid="tab-strip"] [title="${quotationNumber}"]`).first();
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
          // The page's date fields (the planning's date box among them) read day first in every
          // language (their placeholder says so in the interface's words); navigator.language
          // reads back the languages the host hands WebKit.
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
          // The planning's date box (the page's date field, day first), in French, then in English.
          await switchTo('fr');
          await day.openModule('Planning');
          const box = page.locator('[data-planning-date] input:visible').first();
          await box.waitFor();
          await shoot('language-fr-planning-date');
          await switchTo('en');
          await until(async () => (await page.evaluate(() => navigator.language)) === 'en-GB', 'en-GB', 10_000);
          await shoot('language-en-planning-date');
          await switchTo('fr');
        });
      });

      it('typed entries: a number the field cannot read stays marked, a date typed as written, an end before its start refused', async () => {
        await withShotOnFailure(shoot, 'entries', async () => {
          await day.openModule('Articles');
          await day.list().locator('td[data-item-id]').first().waitFor();
          await day.list().locator('td[data-item-id]').first().dblclick();
          const price = day.sheet().locator('[data-field="PurchaseUnitPrice"] input').first();
          await price.waitFor();
          const before = await price.inputValue();
          await price.fill('45a');
          await price.press('Tab');
          const marked = day.sheet().locator('[data-field="PurchaseUnitPrice"].field-error');
          await until(async () => (await marked.count()) === 1, 'the price marked', 10_000);
          assert.equal(await price.inputValue(), '45a');
          assert.equal(await day.sheet().locator('[data-field="PurchaseUnitPrice"] [data-tip]').first().getAttribute('data-tip'), 'Nombre invalide');
          await shoot('entries-number-unreadable');
          // Put back as it was shown, the entry is read again and the mark goes.
          await price.fill(before);
          await price.press('Tab');
          await until(async () => (await marked.count()) === 0, 'the mark gone', 10_000);

          // A leave typed the usual way, its end before its start.
          await day.newFromList('Indisponibilités techniciens');
          const start = day.sheet().locator('[data-field="StartDatetime"] input').first();
          const end = day.sheet().locator('[data-field="EndDatetime"] input').first();
          await start.fill('15/06/2026');
          await start.press('Tab');
          assert.equal(await start.inputValue(), '15/06/26');
          await end.fill('14/6/2026');
          await end.press('Tab');
          assert.equal(await end.inputValue(), '14/06/26');
          const refusal = day.sheet().locator('[data-field="EndDatetime"] [data-tip]').first();
          await until(async () => (await refusal.count()) === 1, 'the end refused', 10_000);
          assert.equal(await refusal.getAttribute('data-tip'), 'La fin ne peut pas précéder le début');
          await shoot('entries-leave-end-before-start');
          // The leave is not kept: nothing of this step is left to save.
          await day.sheet().locator('[data-sheet-action="revert"] button').click();
        });
      });

      // One instance at a time on the session's bus: a second start would hand over to it.
      it('quits', async () => {
        await session?.quit().catch(() => {});
        await stop(dayHost);
      });
    });

    describe('another user saving a line the user is changing', () => {
      it("the user's quantity stays, marked with the other one, who and when; the save asks and stores the kept value", async () => {
        const { host, session } = await hostOn('conflict');
        const { page, day, shoot } = drive(session);
        try {
          await withShotOnFailure(shoot, 'conflict', async () => {
            await page.getByRole('button', { name: 'Se connecter' }).waitFor({ timeout: 90_000 });
            await signIn(page);
            // A quotation of one library line, saved by this user.
            await day.newFromList('Devis');
            await day.choose('Client', 'Dubois Isabelle', 'Dubois');
            await day.choose('Type vente', 'Vente comptoir');
            await day.choose('Société', 'Agence de Lyon');
            await day.quotation.openLines();
            await day.quotation.addWithPlus('ART000002');
            await day.save();
            const tab = page.locator('[data-tab-id]').filter({ hasText: /^D2026\d+$/ });
            await until(async () => (await tab.count()) > 0, "the quotation's number", 15_000);
            const number = (await tab.first().innerText()).trim();
            const other = await apiSession(server, 'admin', password);
            const [saved] = await other.read('quotation', 'QuotationNumber', number);
            const [line] = await other.read('quotationLine', 'QuotationId', saved.Id);
            // This user changes the quantity to 5 and has not saved when the other one saves 3.
            await day.quotation.edit(0, 'Quantity', '5');
            await until(async () => (await day.quotation.cell(0, 'Quantity').innerText()) === '5', 'the quantity 5');
            await other('PATCH', 'quotationLine', [{ Id: line.Id, Quantity: 3 }]);
            const quantity = day.quotation.cell(0, 'Quantity');
            await until(async () => /^Modifié par admin à \d\d:\d\d : 3$/.test((await quantity.getAttribute('data-conflict')) ?? ''), 'the mark of the other value', 15_000);
            assert.equal(await quantity.innerText(), '5');
            const notice = page.locator('[data-sheet-conflicts]:visible').first();
            await notice.waitFor();
            assert.match(await notice.getAttribute('title'), /^admin a enregistré à \d\d:\d\d une autre valeur/);
            await shoot('conflict-marked');
            await day.save();
            const dialog = page.getByRole('dialog').filter({ hasText: "Modifications d'un autre utilisateur" });
            await dialog.waitFor();
            await shoot('conflict-asked');
            await dialog.getByRole('button', { name: 'Garder mes valeurs' }).click();
            await until(async () => (await other.read('quotationLine', 'Id', line.Id))[0].Quantity === 5, 'the kept 5 on the server', 15_000);
            await until(async () => (await page.locator('[data-sheet-conflicts]:visible').count()) === 0, 'the banner line gone');
            await shoot('conflict-saved');
          });
        } finally {
          await session.quit().catch(() => {});
          await stop(host);
        }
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

  sheetKitSteps({ drive, signIn, password, withShotOnFailure });
  textLayoutSteps({ drive, signIn, password, withShotOnFailure });
  demoBillingSteps({ drive, signIn, password, withShotOnFailure });
});
