// The rule viewer of the built page against the devserver, opened as a user opens it: the
// rule searched for and chosen in the tree, its document says what the rule computes, in
// steps, with its conditions and example, above its entity, triggers, priority and command.
import { mkdirSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = process.env.VORLANE_SCREENS_DIR ?? '/tmp/shots-rules';
let workspace: ScreensWorkspace;
let page: Page;

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  workspace = await openScreensWorkspace();
  page = workspace.page;
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});

// Three areas: a quotation's totals, an appointment's duration, a stock movement; each with a
// phrase of its summary and one of its example's figures.
const RULES = [
  { id: 'UCL_DEVIS_063_AUTO_QuotationLineRecalcOnChange', shot: 'rule-quotation-totals', says: 'Recalcule les totaux du devis', example: 'le devis fait 45 € HT, 9 € de TVA, 54 € TTC' },
  { id: 'UCL_MOUVEMENT_009_AmountCalculation', shot: 'rule-stock-movement', says: 'Calcule le montant du mouvement', example: 'Prix 12,50 € × 3 : 37,50 €' },
  { id: 'UCL_APPOINTMENT_004_AppointmentDurationDefaults', shot: 'rule-appointment-duration', says: 'Propose la durée du rendez-vous', example: 'Motif « Fuite » de 03:00 : durée 03:00' },
];

describe('the rule documents', () => {
  it.each(RULES)('open on $id with what it computes and its example', async ({ id, shot, says, example }) => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('ucl-viewer'));
    const viewer = page.getByTestId('ucl-viewer');
    await viewer.getByPlaceholder('Rechercher un Use Case...').fill(id);
    await viewer.locator(`[data-doc="${id}"] [role=button]`).click();
    const column = viewer.getByTestId('doc-column');
    await column.getByText(says, { exact: false }).first().waitFor({ timeout: 60_000 });
    const headings = await column.locator('h2').allTextContents();
    expect(headings.slice(0, 4)).toEqual(['Ce que fait la règle', 'Conditions', 'Exemple', 'Entité']);
    expect(await column.locator('.pn-section').nth(0).locator('ol > li').count()).toBeGreaterThan(0);
    expect(await column.locator('.pn-section').nth(2).textContent()).toContain(example);
    // Tall enough for the whole document, the example and the entity with it.
    const size = page.viewportSize()!;
    await page.setViewportSize({ width: size.width, height: 1700 });
    await page.screenshot({ path: `${SHOTS}/${shot}.png` });
    await page.setViewportSize(size);
    expect(workspace.pageErrors).toEqual([]);
  });
});
