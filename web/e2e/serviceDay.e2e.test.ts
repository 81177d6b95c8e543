// An after-sales service manager's day in Debian's Chromium against the devserver's small demo,
// on the demo's day, doing from the screen only what a user does: a client calls about a broken
// boiler, the call is qualified and becomes a repair appointment on the client's device; the
// technician it was meant for is off sick, so it goes onto another technician's day, as does an
// undated one of the "Sans date" tab, moved again later; the day and two-week views; the
// contracts whose maintenance is due, one billed and opened, a maintenance visit that takes its
// contract, a collective contract renewed; the intervention closed with its report, its parts,
// its time and its state, validated, and its payment receipt; the reports of the call and of
// the contract. The shared steps come from e2e/support/daysWork.mjs.
// With VORLANE_SCREENS_DIR set, a screenshot of each step goes there.
import { mkdirSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type ApiSession, DAY, DAY_START, apiSession, daysWork } from './support/daysWork.mjs';
import { keptReusedPage } from './support/reusedPage';
import { startWorkspaceServers, type WorkspaceServers } from './support/workspaceServers';

const shotsDir = process.env.VORLANE_SCREENS_DIR;
const password = randomBytes(12).toString('hex');
let servers: WorkspaceServers;
let pages: Awaited<ReturnType<typeof keptReusedPage>>;
let page: Page;
let day: ReturnType<typeof daysWork>;
let api: ApiSession;
let appointmentNumber = '';
const pageErrors: string[] = [];
const OBJECT = "Chaudière en panne : plus de chauffage ni d'eau chaude, code erreur F28.";

beforeAll(async () => {
  if (shotsDir) mkdirSync(shotsDir, { recursive: true });
  servers = await startWorkspaceServers({ password });
  pages = await keptReusedPage({ locale: 'fr-FR', viewport: { width: 1500, height: 900 } });
  const context = await pages.context();
  context.setDefaultTimeout(30_000);
  pages.own(
    await context.addInitScript(
      (roots) => {
        (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = roots;
      },
      { businessApiUrl: servers.businessRoot, authApiUrl: servers.authRoot },
    ),
  );
  page = (await pages.open(`${servers.origin}/`)).page;
  await page.clock.install({ time: new Date(DAY_START) });
  await page.clock.resume();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  day = daysWork(page, { shotsDir });
  await day.signIn(servers.origin, 'claire.martin', password);
  api = await apiSession({ auth: servers.authRoot, api: servers.businessRoot }, 'claire.martin', password);
  await day.shoot('service-00-board');
}, 240_000);
afterAll(async () => {
  // The page ran on the demo's day (its clock installed): it is not handed to the next file.
  await pages?.discard();
  await servers?.close();
});

/** The records the server holds whose field equals the value, as another session reads them. */
const stored = (entity: string, field: string, value: string) => api.read(entity, field, value);
const one = async (entity: string, field: string, value: string) => (await stored(entity, field, value))[0]!;

/** A button of the open sheet's banner by its name. */
const bannerButton = (name: string) => page.locator(`button[aria-label="${name}"]:visible`).first();

/** The message box a command answers with: its text, then its "OK". */
async function acknowledge(text: string | RegExp): Promise<string> {
  const box = page.getByRole('dialog').filter({ hasText: text });
  await box.waitFor();
  const said = await box.innerText();
  await box.getByRole('button', { name: 'OK', exact: true }).click();
  await box.waitFor({ state: 'detached' });
  return said;
}

const planning = () => page.locator('[data-planning-page]');
const column = (name: string) => planning().locator('.planning-resource-label', { hasText: name }).first();
const hourLabel = (hour: string) => planning().locator('time', { hasText: new RegExp(`^${hour}$`) }).first();

/** A drag with the mouse, in small steps, from a point to another. */
async function drag(from: { x: number; y: number }, to: { x: number; y: number }) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 15; i++) await page.mouse.move(from.x + ((to.x - from.x) * i) / 15, from.y + ((to.y - from.y) * i) / 15);
  await page.mouse.up();
}

/** The point of a technician's column at an hour of the day view (a little below the hour's line). */
async function slot(technician: string, hour: string) {
  const c = (await column(technician).boundingBox())!;
  const h = (await hourLabel(hour).boundingBox())!;
  return { x: c.x + c.width / 2, y: h.y + h.height / 2 + 6 };
}

/** A field of a dialog by its label. */
const dialogField = (dialog: Locator, label: string) => dialog.locator('label', { hasText: new RegExp(`^${label}(\\s*\\*)?$`) }).locator('xpath=..');

/** The lines drawer of the open appointment, opened. */
async function appointmentLines() {
  const drawer = page.locator('[data-lines-drawer="appointment"]:visible').first();
  if ((await drawer.count()) === 0) await page.locator('[data-appointment-drawer-handle]:visible [data-drawer-toggle]').first().click();
  await drawer.waitFor();
  return drawer;
}

/** A selection report of the list's selected row, from its preview button and the chooser. */
async function selectionReport(label: string) {
  await day.list().locator('[data-action-id=preview] button').first().click();
  const chooser = page.getByTestId('selection-print-chooser');
  await chooser.getByText('1 élément sélectionné', { exact: false }).waitFor();
  await chooser.getByRole('button', { name: label, exact: true }).click();
  const report = page.locator('.preview-pages-wrapper:visible').first();
  await report.locator('.report-header').first().waitFor();
  return report;
}

/** The dates of a report, each with the number of lines it is printed on. */
function dateLines(report: Locator): Promise<string[]> {
  return report.evaluate((root) => {
    const cut: string[] = [];
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (const m of (node.textContent ?? '').matchAll(/\d{2}\/\d{2}\/\d{4}/g)) {
        const range = document.createRange();
        range.setStart(node, m.index);
        range.setEnd(node, m.index + m[0].length);
        const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
        cut.push(`${m[0]} ${tops.size}`);
      }
    }
    return cut;
  });
}

describe("an after-sales service manager's day", () => {
  it('a call about a broken boiler, qualified and answered, becomes a repair appointment on the client\'s device', async () => {
    await day.newFromList('Appels');
    await day.choose('Client', 'C00009', 'Bonnet');
    await day.sheet().getByText('75 allée des Peupliers').waitFor();
    await day.choose('Type appel', "Demande d'intervention", 'Demande');
    await day.type('Contact', 'Mme Bonnet');
    await day.choose('État appel', 'À traiter');
    await day.choose('Technicien', 'Michel Lambert', 'Lambert');
    const object = day.field('Objet').locator('textarea').first();
    await object.fill(OBJECT);
    await object.press('Tab');
    await day.shoot('service-01-call');
    await day.save();
    // Qualified: dealt with, answered, how long it took.
    await day.tick('Traitée');
    const answer = day.field('Réponse').locator('textarea').first();
    await answer.fill('Dépannage proposé ; technicien envoyé.');
    await answer.press('Tab');
    await day.type('Durée', '00:10');
    await day.save();
    await expect.poll(async () => (await stored('call', 'Contact', 'Mme Bonnet'))[0]?.Answer).toBe('Dépannage proposé ; technicien envoyé.');
    const call = await one('call', 'Contact', 'Mme Bonnet');
    expect(call).toMatchObject({ Object: OBJECT, Processed: true, Duration: '00:10' });
    expect(String(call.CallDateTime).slice(0, 10)).toBe(DAY);
    await day.sheet().getByText('Traitée', { exact: true }).first().waitFor();
    await day.shoot('service-02-call-qualified');

    // "Créer un rendez-vous": the appointment of the call's client, day, technician and subject.
    await bannerButton('Créer un rendez-vous').click();
    await page.locator('[data-tab-id]', { hasText: /^Nouveau RDV$/ }).waitFor();
    await expect.poll(() => day.field('Technicien').innerText()).toContain('Michel Lambert');
    expect(await day.field('Observations').locator('textarea').inputValue()).toBe(OBJECT);
    await day.choose("Type d'intervention", 'Dépannage');
    await day.choose('Tranche horaire', 'Matin');
    const reason = day.field("Motif d'intervention").locator('input').first();
    await reason.fill('Panne chaudière');
    await reason.press('Tab');
    await day.shoot('service-03-appointment-from-call');
    await day.save();
    const numberBox = day.field('N° RDV').locator('input');
    await expect.poll(() => numberBox.inputValue()).toMatch(/^RDV/);
    appointmentNumber = await numberBox.inputValue();
    // The boiler it is about, from the site's devices.
    await page.locator('[data-sheet-tab]:visible button[title="Retour intervention"]').first().click();
    await day.choose('Appareil', 'SN100008', 'SN100008');
    await day.save();
    await expect.poll(async () => (await one('appointment', 'AppointmentNumber', appointmentNumber)).DeviceId).toBeTruthy();
    const appointment = await one('appointment', 'AppointmentNumber', appointmentNumber);
    const [device] = await stored('device', 'Id', String(appointment.DeviceId));
    expect(device!.SerialNumber).toBe('SN100008');
    expect(appointment).toMatchObject({ SiteClientId: call.SiteClientId, TechnicianId: call.TechnicianId, AppointmentComment: OBJECT });
    expect(String(appointment.StartDatetime).slice(0, 10)).toBe(DAY);
    await day.shoot('service-04-appointment-device');
  });

  it("the technician off sick: his unavailability entered, the call's appointment placed on another technician's day", async () => {
    await bannerButton('Créer des indispos').click();
    const dialog = page.getByRole('dialog').filter({ hasText: 'Créer des indisponibilités' });
    await dialog.waitFor();
    // Preset from the appointment: its technician and day.
    expect(await dialogField(dialog, 'Techniciens').innerText()).toContain('Michel Lambert');
    const end = dialogField(dialog, 'Date de fin').locator('input').first();
    await end.click();
    await end.pressSequentially('310126');
    await end.press('Tab');
    await dialogField(dialog, 'Créneau').click();
    await page.getByRole('option').filter({ hasText: 'Matin' }).first().click();
    await dialogField(dialog, 'Motif').click();
    await page.getByRole('option').filter({ hasText: 'Arrêt maladie' }).first().click();
    await dialog.getByText('1 indisponibilité(s) seront créées.').waitFor();
    await day.shoot('service-05-unavailability');
    await dialog.getByRole('button', { name: 'Créer', exact: true }).click();
    await acknowledge('1 indisponibilité(s) créées.');
    const appointment = await one('appointment', 'AppointmentNumber', appointmentNumber);
    const sick = (await stored('technicianUnavailability', 'TechnicianId', String(appointment.TechnicianId))).filter(
      (u) => u.StartDatetime === `${DAY}T08:00:00`,
    );
    expect(sick.map((u) => u.EndDatetime)).toEqual([`${DAY}T12:00:00`]);

    // The day's planning: the unavailability hatched in his column, and the call's appointment,
    // dated without an hour, drawn in his morning.
    await day.openModule('Planning');
    await planning().locator('.ec-event').first().waitFor();
    await planning().locator(`[data-event-id="unavail-${sick[0]!.Id}"]`).waitFor();
    const event = planning().locator('.ec-event.planning-appointment').filter({ hasText: 'Bonnet' }).first();
    await event.waitFor();
    const lambert = (await column('Michel Lambert').boundingBox())!;
    const box = (await event.boundingBox())!;
    expect(Math.abs(box.x + box.width / 2 - (lambert.x + lambert.width / 2))).toBeLessThan(lambert.width);
    await day.shoot('service-06-planning-day');
    // Dragged onto Catherine Vincent's 10:00.
    const to = await slot('Catherine Vincent', '10:00');
    await drag({ x: box.x + 12, y: box.y + box.height / 2 }, to);
    await expect
      .poll(async () => {
        const a = await one('appointment', 'AppointmentNumber', appointmentNumber);
        return [a.StartDatetime, a.TechnicianId === appointment.TechnicianId];
      })
      .toEqual([`${DAY}T10:00:00`, false]);
    const [catherine] = await stored('technician', 'Name', 'Catherine Vincent');
    expect((await one('appointment', 'AppointmentNumber', appointmentNumber)).TechnicianId).toBe(catherine!.Id);
    await day.shoot('service-07-planning-placed');
  });

  it('an undated appointment of "Sans date" dropped on a day, then moved; the two weeks of a technician and back to the day', async () => {
    const tab = page.getByText(/^Sans date \(\d+\)$/);
    const count = async () => Number(/\((\d+)\)/.exec(await tab.innerText())![1]);
    const before = await count();
    await day.dragOntoPlanning('RDV-AP-002', 'Catherine Vincent', { hour: '15:00', nextHour: '16:00', beforeDrag: () => day.shoot('service-08-undated') });
    await expect.poll(async () => (await one('appointment', 'AppointmentNumber', 'RDV-AP-002')).StartDatetime).toBe(`${DAY}T15:00:00`);
    await expect.poll(count).toBe(before - 1);
    const dropped = await one('appointment', 'AppointmentNumber', 'RDV-AP-002');
    expect(dropped.TechnicianId).toBe((await one('technician', 'Name', 'Catherine Vincent')).Id);
    await day.shoot('service-09-undated-dropped');

    // Moved to Michel Lefebvre's 10:00, its length kept.
    const event = planning().locator(`.ec-event.planning-appointment[data-event-id^="${String(dropped.Id)}#"]`).first();
    await event.waitFor();
    const box = (await event.boundingBox())!;
    const target = await slot('Michel Lefebvre', '10:00');
    await drag({ x: box.x + box.width / 2, y: box.y + 6 }, target);
    const lefebvre = await one('technician', 'Name', 'Michel Lefebvre');
    await expect
      .poll(async () => {
        const a = await one('appointment', 'AppointmentNumber', 'RDV-AP-002');
        return [a.TechnicianId, a.StartDatetime, a.Duration];
      })
      .toEqual([lefebvre.Id, `${DAY}T10:00:00`, dropped.Duration]);
    await day.shoot('service-10-moved');

    // His two weeks, from his column's header; a day's header goes back to the day's view.
    await column('Michel Lefebvre').click();
    await planning().locator('[data-counter="technicians"]', { hasText: '1 technicien' }).waitFor();
    const heads = planning().locator('.ec-col-head, .ec-day-head');
    await expect.poll(() => heads.count()).toBe(14);
    await planning().locator(`.ec-event.planning-appointment[data-event-id^="${String(dropped.Id)}#"]`).first().waitFor();
    await day.shoot('service-11-two-weeks');
    await heads.filter({ hasText: 'Sam 31/01' }).first().click();
    await column('Catherine Vincent').waitFor();
    expect((await planning().locator('.planning-resource-label').allTextContents())[0]).toBe('Sans technicien');
    await day.shoot('service-12-back-to-day');
  });

  it('the contracts whose maintenance is due; one billed, its invoice opened with the part of the amount it bills', async () => {
    await day.openModule('Contrats');
    await day.list().locator('td[data-item-id]').first().waitFor();
    // "Prochaine maintenance" up to the end of next month.
    await day.list().getByPlaceholder('Ajouter un filtre...').click();
    await page.locator('button', { hasText: /^Prochaine maintenanceDate$/ }).first().click();
    await page.locator('button', { hasText: /^<=/ }).first().click();
    const date = page.locator('input[type="date"]:visible').first();
    await date.fill('2026-02-28');
    await date.press('Enter');
    await expect
      .poll(async () => {
        const dates = await day.list().locator('td[data-field="NextMaintenance"]').allInnerTexts();
        return dates.length > 0 && dates.every((d) => /\d{2}\/\d{2}\/\d{4}/.test(d) && d.split('/').reverse().join('-') <= '2026-02-28');
      })
      .toBe(true);
    await day.list().locator('td', { hasText: 'CT21001' }).first().waitFor();
    expect(await day.list().locator('td', { hasText: 'CT21004' }).count()).toBe(0);
    await day.shoot('service-13-contracts-due');

    await day.list().locator('td', { hasText: 'CT21001' }).first().dblclick();
    await day.sheet().getByText('Entretien pompe à chaleur').first().waitFor();
    await day.shoot('service-14-contract');
    await bannerButton('Facturer le contrat').click();
    await acknowledge('Facture créée.');
    // Monthly billing of 150,00 € a year at 10 %: a twelfth of it.
    const open = bannerButton('Ouvrir la facture');
    await expect.poll(() => open.isEnabled()).toBe(true);
    await open.click();
    await page.locator('[data-handle-margin]:visible').first().waitFor();
    expect(await day.invoiceTotals()).toEqual({ ht: 12.5, vat: 1.25, ttc: 13.75, paid: 0, due: 13.75 });
    await expect.poll(() => day.field('Client payeur').innerText()).toContain('Bonnet Nathalie');
    await day.shoot('service-15-contract-invoice');
  });

  it('a maintenance visit of the contract client takes its contract and the contract\'s line', async () => {
    await day.newFromList('Rendez-vous');
    await day.choose('Client', 'Bonnet Nathalie', 'Bonnet');
    await day.choose("Type d'intervention", 'Entretien sous contrat');
    await day.choose('Tranche horaire', 'Matin');
    await day.choose('Société', 'Agence de Lyon');
    await expect.poll(() => day.field('Contrat').innerText()).toContain('CT21001');
    expect(await day.sheet().getByRole('checkbox', { name: 'Sous contrat', exact: true }).isChecked()).toBe(true);
    const drawer = await appointmentLines();
    await drawer.locator('[data-action-id="addContractLines"] button').click();
    await expect.poll(() => drawer.locator('tbody tr[data-row-id] td[data-field="Label"]').first().innerText().catch(() => '')).toMatch(/^Entretien pompe à chaleur du /);
    await day.shoot('service-16-maintenance-visit');
    await day.save();
    await expect.poll(() => day.field('N° RDV').locator('input').inputValue()).toMatch(/^RDV/);
    const visit = await one('appointment', 'AppointmentNumber', await day.field('N° RDV').locator('input').inputValue());
    expect(visit).toMatchObject({ ContractId: (await one('contract', 'ContractNumber', 'CT21001')).Id, UnderContract: true, MaintenanceVisit: true });
  });

  it('a collective contract renewed for its own length; its billing says it is not available', async () => {
    await day.openModule('Contrats collectifs');
    await day.list().locator('td[data-item-id]').first().waitFor();
    await day.list().locator('td', { hasText: 'CC2024-001' }).first().dblclick();
    await day.sheet().getByText('Entretien des chaudières individuelles - Lyon Habitat Social').first().waitFor();
    await day.shoot('service-17-collective');
    await bannerButton('Facturer contrat collectif').click();
    expect(await acknowledge('Fonctionnalité indisponible')).toContain('Facturer contrat collectif');
    const before = await one('collectiveContract', 'CollectiveContractNumber', 'CC2024-001');
    await bannerButton('Renouveler').click();
    await page.getByRole('dialog').filter({ hasText: 'Voulez-vous renouveler ce contrat ?' }).getByRole('button', { name: 'Confirmer', exact: true }).click();
    await acknowledge('Contrat(s) renouvelé(s).');
    // Three years again, from the day after its end.
    await expect.poll(async () => (await one('collectiveContract', 'CollectiveContractNumber', 'CC2024-001')).ContractStartDate).toBe('2027-01-01');
    const after = await one('collectiveContract', 'CollectiveContractNumber', 'CC2024-001');
    expect([before.ContractEndDate, after.ContractEndDate, after.Duration]).toEqual(['2026-12-31', '2029-12-31', 36]);
    await day.shoot('service-18-collective-renewed');
  });

  it('the intervention closed: its report, parts and time, its state, its totals; validated, and its payment receipt', async () => {
    await day.openModule('Planning');
    const { Id: id } = await one('appointment', 'AppointmentNumber', appointmentNumber);
    const event = planning().locator(`.ec-event.planning-appointment[data-event-id^="${String(id)}#"]`).first();
    await event.waitFor();
    await event.dblclick();
    // Its sheet, already open since the call, comes to the front.
    await day.sheet().getByText(appointmentNumber, { exact: true }).first().waitFor();
    await page.locator('[data-sheet-tab]:visible button[title="Retour intervention"]').first().click();
    await day.choose('État RDV', 'Terminé');
    const report = day.field('Compte rendu').locator('textarea').first();
    await report.fill("Remplacement de l'électrode d'allumage ; chaudière remise en service, combustion contrôlée.");
    await report.press('Tab');
    await day.type("Heure d'arrivée", '10:00');
    await day.type('Heure de départ', '11:30');
    await expect.poll(() => day.field('Temps passé').locator('input').inputValue()).toBe('01:30');
    await day.shoot('service-19-report');

    // The part and the labour used, at 20 %: a breakdown bills them as they are added.
    const drawer = await appointmentLines();
    const library = drawer.locator('[data-library="article"]');
    for (const reference of ['ART000044', 'ART000001']) {
      await library.locator('[data-library-search]').fill(reference);
      const card = library.locator('[data-library-card]').filter({ hasText: reference }).first();
      await card.locator('[data-card-add]').click();
    }
    const rows = drawer.locator('tbody tr[data-row-id]');
    await expect.poll(() => rows.count()).toBe(2);
    const cells = drawer.locator('[data-mode-button="cells"]');
    if ((await cells.getAttribute('aria-pressed')) !== 'true') await cells.click();
    await rows.nth(1).locator('td[data-field="Quantity"]').click();
    const bar = page.locator('[data-editor-area]:visible [data-bar-input]').first();
    await bar.fill('1.5');
    await bar.press('Enter');
    for (const index of [0, 1]) {
      const flag = rows.nth(index).locator('td[data-field="Invoice"]');
      await expect.poll(() => flag.locator('[role=checkbox]').getAttribute('aria-checked')).toBe('true');
    }
    await drawer.locator('[data-mode-button="rows"]').click();
    for (const index of [0, 1]) {
      await rows.nth(index).locator('td[data-field="ArticleId"]').dblclick();
      const editor = drawer.locator('[data-line-editor]:visible');
      await editor.waitFor();
      await editor.locator('label', { hasText: /^TVA(\s*\*)?$/ }).locator('xpath=..').click();
      await page.getByRole('option').filter({ hasText: '20' }).first().click();
    }
    const amounts = async () => (await rows.locator('td[data-field="TotalAmount"]').allInnerTexts()).map((t) => Number(t.replace(/[\s\u00a0\u202f€]/g, '').replace(',', '.')));
    await expect.poll(amounts).toEqual([122.51, 97.5]);
    const handle = page.locator('[data-appointment-drawer-handle]:visible').first();
    const totals = async () => Object.fromEntries(await handle.locator('[data-handle-total]').evaluateAll((els) => els.map((e) => [e.getAttribute('data-handle-total'), e.lastElementChild!.textContent!.replace(/[\s\u00a0\u202f€]/g, '').replace(',', '.')])));
    await expect.poll(totals).toEqual({ 'drawer.totalHT': '220.01', 'drawer.totalVAT': '44.00', 'drawer.totalTTC': '264.01' });
    await day.shoot('service-20-parts');
    await day.save();
    await expect
      .poll(async () => {
        const a = await one('appointment', 'AppointmentNumber', appointmentNumber);
        return [a.SpentTime, a.TotalAmountWithoutTax, a.Vat, a.TotalAmountIncludingTax, a.ClientInvoicing];
      })
      .toEqual(['01:30:00', 220.01, 44, 264.01, true]);
    const saved = await one('appointment', 'AppointmentNumber', appointmentNumber);
    expect(saved.Report).toContain('électrode');
    expect((await one('appointmentState', 'Id', String(saved.AppointmentStateId))).Label).toBe('Terminé');

    await page.locator('[data-appointment-drawer-handle]:visible [data-drawer-toggle]').first().click();
    await bannerButton('Valider').click();
    await acknowledge('1 rendez-vous validés.');
    await expect.poll(async () => (await one('appointment', 'AppointmentNumber', appointmentNumber)).Validated).toBe(true);
    await day.sheet().getByText('Validé', { exact: true }).first().waitFor();
    await day.shoot('service-21-validated');
    // Invoicing the appointment is the server's, which does not offer it yet.
    await bannerButton('Facturer et archiver').click();
    expect(await acknowledge('Fonctionnalité indisponible')).toContain('Facturer et archiver');
    // The client pays on the spot: the receipt of the appointment's total.
    await bannerButton('Encaissement').click();
    await day.sheet().getByText('Nouvel encaissement', { exact: true }).first().waitFor();
    // Dated the day, as the other sheets write a date.
    await day.sheet().getByText('31/01/2026', { exact: true }).first().waitFor({ timeout: 5000 });
    expect(await day.sheet().getByText('2026-01-31', { exact: true }).count()).toBe(0);
    await expect.poll(() => day.field('Montant').locator('input').inputValue()).toBe('264,01');
    await day.shoot('service-22-receipt');
  });

  it('the reports of the day: the call in "Appels", the contract in "Suivi des entretiens par contrat"', async () => {
    await day.openModule('Appels');
    await day.list().locator('td[data-item-id]').first().waitFor();
    await (await day.listCell('Bonnet Nathalie')).click();
    const calls = await selectionReport('Appels');
    await calls.getByText('1 appels', { exact: true }).waitFor();
    const callText = (await calls.innerText()).replace(/\s+/g, ' ');
    expect(callText).toContain(OBJECT);
    expect(callText).toContain('Réponse : Dépannage proposé ; technicien envoyé.');
    expect(callText).toContain('Tech. : Michel Lambert');
    // The narrow date column keeps the call's date whole.
    expect(await dateLines(calls)).toEqual(['31/01/2026 1', '31/01/2026 1', '31/01/2026 1']);
    await day.shoot('service-23-calls-report');

    await day.openModule('Contrats');
    await day.list().locator('td[data-item-id]').first().waitFor();
    await day.list().locator('td', { hasText: 'CT21001' }).first().click();
    const contracts = await selectionReport('Suivi des entretiens par contrat');
    await contracts.getByText('1 contrats actifs', { exact: true }).waitFor();
    const contractText = (await contracts.innerText()).replace(/\s+/g, ' ');
    expect(contractText).toContain('CT21001 Bonnet Nathalie');
    expect(contractText).toContain('Entretien pompe à chaleur');
    expect(await dateLines(contracts)).toEqual(['31/01/2026 1', '06/02/2027 1', '06/02/2025 1', '06/02/2026 1']);
    await day.shoot('service-24-contracts-report');
    expect(pageErrors).toEqual([]);
  });
});
