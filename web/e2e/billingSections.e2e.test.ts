// The bank deposit's main section, "Envoyer par email", the intervention type's identity
// section with its colour field, and the planning views, in Debian's Chromium over the
// devserver, on the sheets harness page. With VORLANE_SCREENS_DIR set, a screenshot of the
// deposit section goes there. Build the native devserver first.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';

type Pieces = {
  fetch(endpoint: string): Promise<Record<string, unknown>[]>;
  openPlanningViews(): void;
  planning(): {
    views: { id: string; name: string }[];
    viewInForceId: string;
    selectView(id: string): void;
    apply(content: unknown): Promise<void>;
    selectedViewContent: unknown;
    deleteView(id: string): void;
    toggleFavorite(id: string): void;
    createView(): { id: string; name: string };
  };
};
type W = ScreensWindow & { pieces: Pieces };

const shots = process.env.VORLANE_SCREENS_DIR;
let workspace: ScreensWorkspace;
let page: Page;
beforeAll(async () => {
  if (shots) mkdirSync(shots, { recursive: true });
  workspace = await openScreensWorkspace({ harness: 'billingSections' });
  page = workspace.page;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

const create = (endpoint: string, values: Record<string, unknown>) => workspace.create(endpoint, values);
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e!, i!), [endpoint, id]);
const field = (scope: Locator, name: string) => scope.locator(`[data-field="${name}"]`).first();
async function open(endpoint: string, id: string) {
  await page.evaluate(([e, i]) => (globalThis as unknown as { pieces: { openPiece(e: string, i: string): void } }).pieces.openPiece(e!, i!), [endpoint, id]);
  const piece = page.locator(`[data-piece="${endpoint}"]`);
  await piece.waitFor();
  return piece;
}
/** The texts a combobox offers. */
async function optionsOf(scope: Locator, name: string): Promise<string[]> {
  await field(scope, name).locator('[data-combobox]').click();
  const list = page.locator('[data-combobox-list] [role="option"]');
  await list.first().waitFor();
  const texts = (await list.allTextContents()).map((t) => t.trim());
  await page.keyboard.press('Escape');
  return texts;
}
async function choose(scope: Locator, name: string, text: string) {
  await field(scope, name).locator('[data-combobox]').click();
  await page.locator('[data-combobox-list] [role="option"]', { hasText: text }).first().click();
}

describe('the bank deposit section', () => {
  let deposit: string;
  let agencies: { Id: string; Name: string }[];
  const banks: string[] = [];
  beforeAll(async () => {
    agencies = (await page.evaluate(() => (globalThis as W).pieces.fetch('agency'))) as { Id: string; Name: string }[];
    expect(agencies.length).toBeGreaterThanOrEqual(2);
    const tag = Math.random().toString(36).slice(2, 6);
    for (const [i, agency] of agencies.slice(0, 2).entries())
      banks.push(await create('bank', { Name: `Banque ${tag}-${i}`, AgencyId: agency.Id, DailyTotalBankCard: false, DailyTotalBankDebit: false }));
    deposit = await create('bankDeposit', { Date: '2026-12-01', Type: 'C', AgencyId: agencies[0]!.Id, BankId: banks[0], InAccounting: false, ForContract: false });
  });

  it('offers "Chèques", "Espèces", "TIP" in order and stores their codes', async () => {
    const piece = await open('bankDeposit', deposit);
    expect(await optionsOf(piece, 'Type')).toEqual(['Chèques', 'Espèces', 'TIP']);
    for (const [text, code] of [['Espèces', 'E'], ['TIP', 'T'], ['Chèques', 'C']] as const) {
      await choose(piece, 'Type', text);
      await expect.poll(async () => (await record('bankDeposit', deposit))?.Type).toBe(code);
    }
    if (shots) await piece.screenshot({ path: path.join(shots, 'bank-deposit-section.png') });
  });

  it('offers the banks of the deposit\'s agency, and another agency changes them', async () => {
    const piece = await open('bankDeposit', deposit);
    const names = async () => (await optionsOf(piece, 'BankId')).filter((n) => /^Banque /.test(n));
    const [first, second] = await Promise.all(banks.map(async (b) => String((await record('bank', b))?.Name)));
    expect(await names()).toContain(first);
    expect(await names()).not.toContain(second);
    await choose(piece, 'AgencyId', agencies[1]!.Name);
    await expect.poll(async () => (await record('bankDeposit', deposit))?.AgencyId).toBe(agencies[1]!.Id);
    await expect.poll(names).toContain(second);
    expect(await names()).not.toContain(first);
  });

  it('"Envoyer par email" says it is not available and asks nothing of the server', async () => {
    const piece = await open('bankDeposit', deposit);
    await workspace.clearRequestLog();
    await piece.locator('[data-piece-action="sendEmail"]').click();
    await page.getByText('Fonctionnalité indisponible').first().waitFor();
    expect(await page.getByText('"Envoyer par email" n\'est pas encore disponible', { exact: false }).count()).toBe(1);
    expect((await workspace.requestLog()).filter((r) => !r.path.includes('/hub'))).toEqual([]);
    await page.getByRole('button', { name: 'OK' }).click();
  });
});

describe('the invoice list', () => {
  it('"Envoyer par e-mail" on a selected invoice says it is not available and asks nothing of the server', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('invoices'));
    const list = page.locator('[data-testid="generic-list-page"][data-endpoint="invoice"]');
    const first = list.locator('td[data-item-id]').first();
    await first.waitFor();
    expect(await list.locator('[data-action-id="sendByEmail"] button').isDisabled()).toBe(true);
    await first.click();
    await workspace.clearRequestLog();
    await list.locator('[data-action-id="sendByEmail"] button').click();
    await page.getByText('Fonctionnalité indisponible').first().waitFor();
    expect(await page.getByText('"Envoyer par email" n\'est pas encore disponible', { exact: false }).count()).toBe(1);
    expect((await workspace.requestLog()).filter((r) => !r.path.includes('/hub'))).toEqual([]);
    await page.getByRole('button', { name: 'OK' }).click();
  });
});

describe('the intervention type identity section', () => {
  let type: string;
  beforeAll(async () => {
    const flags = ['Maintenance', 'Intermediary', 'UnderContract', 'InvoicePiece', 'InvoiceLabour', 'InvoiceTravel', 'MeasurementRequired', 'UnquantifiedWorkOrder', 'NotChargeablepayingClient', 'QuotationRequired', 'ReturnTracking', 'WorkOrderWithTotal', 'SendMessage', 'ReasonRequired', 'CommentRequired', 'DeviceRequired', 'HourRequired', 'DurationRequired', 'ArrivalDepartueRequired', 'TimeSpentRequired', 'TechnicianRequired', 'AppointmentStateRequired', 'AllCheckRequired', 'WorkOrderNotInHistory', 'SalespersonRequired', 'CheckRequired', 'ConstructionSite', 'NoWorkOrder', 'ReportRequired', 'Extranet', 'SendSatisfactionSurvey', 'AppointmentSendOnApp', 'AutomaticArchiving'];
    type = await create('interventionType', { Label: 'Entretien chaudière', Color: 16711680, ...Object.fromEntries(flags.map((f) => [f, false])) });
  });

  it('lays out "Identité" on a grid of two columns of at least 160 px, the label two columns wide', async () => {
    const piece = await open('interventionType', type);
    expect(await piece.getByText('Identité').count()).toBe(1);
    const grid = piece.locator('[data-identity-grid] > div.grid');
    const template = await grid.evaluate((el) => getComputedStyle(el).gridTemplateColumns.split(' ').length);
    expect(template).toBe(2);
    const style = await grid.getAttribute('style');
    expect(style).toContain('160px');
    const label = await field(piece, 'Label').evaluate((el) => el.getBoundingClientRect().width);
    const colour = await field(piece, 'Color').evaluate((el) => el.getBoundingClientRect().width);
    expect(label).toBeGreaterThan(colour * 1.8);
    expect(await piece.locator('[data-field="AnalyticId"], [data-field="SaleTypeId"]').count()).toBeGreaterThanOrEqual(2);
  });

  it('takes an analytic code and a sale type, and clears each back to null', async () => {
    const t = Math.random().toString(36).slice(2, 8);
    const analytic = await create('analytic', { Code: `AN-${t}`, Label: `Analytique ${t}` });
    const saleType = await create('saleType', { Label: `Vente ${t}`, SiteRequiredInClientOrder: false });
    const piece = await open('interventionType', type);
    for (const [name, id, text] of [['AnalyticId', analytic, `AN-${t}`], ['SaleTypeId', saleType, `Vente ${t}`]] as const) {
      await choose(piece, name, text);
      await expect.poll(async () => (await record('interventionType', type))?.[name]).toBe(id);
      await choose(piece, name, '--');
      await expect.poll(async () => (await record('interventionType', type))?.[name]).toBeNull();
    }
  });

  it('shows 16711680 as #ff0000, stores #00ff00 and #0f0 as 65280, and clearing stores null', async () => {
    const piece = await open('interventionType', type);
    const input = field(piece, 'Color').locator('input[type="text"]');
    expect((await input.inputValue()).toLowerCase()).toBe('#ff0000');
    for (const text of ['#00ff00', '#f00', '#0f0']) {
      await input.fill(text);
      await input.press('Enter');
      await expect.poll(async () => (await record('interventionType', type))?.Color).toBe(text === '#f00' ? 16711680 : 65280);
    }
    await input.fill('');
    await input.press('Enter');
    await expect.poll(async () => (await record('interventionType', type))?.Color).toBeNull();
    expect(await input.inputValue()).toBe('');
    // The picker refuses a text that is no colour and shows the colour it has again: nothing is written.
    await input.fill('#0f0');
    await input.press('Enter');
    await expect.poll(async () => (await record('interventionType', type))?.Color).toBe(65280);
    await input.fill('zz');
    await input.press('Enter');
    expect((await input.inputValue()).toLowerCase()).toBe('#00ff00');
    expect((await record('interventionType', type))?.Color).toBe(65280);
  });
});

describe('the planning views', () => {
  it('opens on the built-in view, and applying a stored view puts it in force', async () => {
    await page.evaluate(() => (globalThis as W).pieces.openPlanningViews());
    await page.locator('[data-piece="planningViews"]').waitFor();
    const planning = () => page.evaluate(() => {
      const p = (globalThis as W).pieces.planning();
      return { names: p.views.map((v) => v.name), inForce: p.viewInForceId };
    });
    expect(await planning()).toEqual({ names: ['Vue par défaut'], inForce: '__default__' });
    const created = await page.evaluate(() => (globalThis as W).pieces.planning().createView());
    expect(created.name).toBe('Nouvelle vue');
    await expect.poll(async () => (await planning()).names).toEqual(['Vue par défaut', 'Nouvelle vue']);
    await page.evaluate(async () => {
      const p = (globalThis as W).pieces.planning();
      await p.apply(p.selectedViewContent);
    });
    await expect.poll(async () => (await planning()).inForce).toBe(created.id);
    const stored = (await page.evaluate(() => (globalThis as W).pieces.fetch('userListPreferences'))).find((r) => r.Id === created.id);
    expect(String(stored?.Content).startsWith('{"v":2,"general":')).toBe(true);
  });
});
