// The set-up screens in Debian's Chromium against the devserver: the checks catalogue (its tree
// in order, the label filter keeping the parents, a category duplicated onto itself refused
// without a request, an empty added family dropped at saving) and the technician sheet
// (certificates expiring within 90 days), the request log read. VORLANE_SCREENS_DIR saves
// screenshots of the catalogue and of a technician.
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

let workspace: ScreensWorkspace;
let page: Page;
const screensDir = process.env.VORLANE_SCREENS_DIR;
beforeAll(async () => {
  workspace = await openScreensWorkspace();
  page = workspace.page;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

const uid = () => Math.random().toString(36).slice(2, 8);
const shoot = async (target: Locator, name: string) => {
  if (screensDir) await target.screenshot({ path: path.join(screensDir, `${name}.png`) });
};
const localIso = (days: number) => {
  const d = new Date();
  d.setDate(d.getDate() + days);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
};

describe('the checks catalogue', () => {
  let families: string[];
  let category: string;
  const u = uid();
  beforeAll(async () => {
    families = [await workspace.create('checkFamily', { Label: `Sécurité ${u}` }), await workspace.create('checkFamily', { Label: `Combustion ${u}` })];
    await workspace.create('checkFamily', { Label: `Électricité ${u}` });
    category = await workspace.create('deviceCategory', { Label: `Chaudière gaz ${u}` });
    const checks = [
      [families[0], category, 'Pression gaz', 'a0'],
      [families[0], category, 'Étanchéité', 'a1'],
      [families[0], null, 'Ventilation', 'a0'],
      [families[1], category, 'Tirage', 'a0'],
      [families[1], category, 'Pression fioul', 'a1'],
    ] as const;
    for (const [family, cat, label, position] of checks) {
      const id = await workspace.create('typicalCheck', { CheckFamilyId: family, DeviceCategoryId: cat, Label: label, Position: position });
      await workspace.create('typicalCheckValue', { TypicalCheckId: id, Label: 'OK', IsAlert: false, Position: 'a0' });
    }
  });

  it('shows the tree, filters by label keeping the parents, and refuses a category duplicated onto itself', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('controlTypes'));
    const tab = page.locator('[data-control-types-page]');
    await tab.locator('tr[data-row-id]').first().waitFor();
    await tab.getByRole('button', { name: 'Tout déplier' }).click();
    await expect.poll(() => tab.locator('tr[data-row-id]').count()).toBe(10);
    await shoot(tab, 'control-types-page');
    const labels = () => tab.locator('tr[data-row-id] td:last-child').allTextContents();
    // Families by label, accents aside; the null category first; checks by their order.
    expect(await labels()).toEqual([
      `Combustion ${u}`, `Chaudière gaz ${u}`, 'Tirage', 'Pression fioul',
      `Sécurité ${u}`, 'Toutes les catégories', 'Ventilation', `Chaudière gaz ${u}`, 'Pression gaz', 'Étanchéité',
    ]);

    // The label filter "press": the matching checks with their category and family rows.
    const builder = tab.locator('[data-filter-builder]');
    await builder.locator('> input').click();
    await builder.locator('[data-filter-step="field"] button', { hasText: 'Libellé' }).first().click();
    const operators = builder.locator('[data-filter-step="operator"] button');
    if ((await operators.count()) > 0) await operators.first().click();
    const value = builder.locator('> input');
    await value.pressSequentially('press');
    await value.press('Enter');
    await expect.poll(() => tab.locator('tr[data-row-id]').count()).toBe(6);
    await shoot(tab, 'control-types-filtered');
    await builder.locator('[data-filter-chip] button').last().click();
    await expect.poll(() => tab.locator('tr[data-row-id]').count()).toBe(10);

    // A category duplicated onto itself has nothing to copy.
    await tab.locator(`tr[data-row-id="${families[0]}|${category}"] td:last-child`).click();
    await tab.getByRole('button', { name: 'Dupliquer la catégorie' }).click();
    const dialog = page.locator('[data-pick-option]');
    await dialog.locator('[data-pick-main]').selectOption(families[0]!);
    await dialog.locator('[data-pick-second]').selectOption(category);
    await workspace.clearRequestLog();
    await dialog.locator('[data-pick-confirm]').click();
    await page.getByText('Rien à dupliquer : cible identique à la source, ou tous les contrôles y existent déjà.').waitFor();
    await page.getByRole('button', { name: 'OK' }).click();
    expect((await workspace.requestLog()).filter((r) => !r.path.includes('/hub'))).toEqual([]);
    expect(workspace.pageErrors).toEqual([]);
  });

  it('drops a family added without category once saved empty', async () => {
    const tab = page.locator('[data-control-types-page]');
    await tab.getByRole('button', { name: 'Ajouter une famille' }).click();
    const dialog = page.locator('[data-pick-option]');
    await dialog.locator('[data-pick-main] option', { hasText: 'Électricité' }).waitFor({ state: 'attached' });
    const value = await dialog.locator('[data-pick-main] option', { hasText: 'Électricité' }).getAttribute('value');
    await dialog.locator('[data-pick-main]').selectOption(value!);
    await dialog.locator('[data-pick-confirm]').click();
    await tab.locator(`tr[data-row-id="${value}"]`).waitFor();
    await tab.locator('button.btn-success').first().click();
    await expect.poll(() => tab.locator(`tr[data-row-id="${value}"]`).count()).toBe(0);
  });
});

describe('the technician sheet', () => {
  it('shows certificates expiring within 90 days in the warning style', async () => {
    const [agency] = await page.evaluate(async () => ((await (globalThis as unknown as { screens: { loadRecords(e: string, n: number): Promise<{ Id: string }[]> } }).screens.loadRecords('agency', 1)) ?? []).map((r) => r.Id));
    const technician = await workspace.create('technician', { Name: `Marc ${uid()}`, Obsolete: false, AgencyId: agency });
    for (const [name, days] of [['Fluides', -10], ['Gaz', 30], ['Électricité', 120]] as const)
      await workspace.create('technicianCertificate', { TechnicianId: technician, Name: name, ExpirationDate: `${localIso(days)}T00:00:00` });
    await page.evaluate((id) => (globalThis as W).screens.openSheet('technician', id), technician);
    const sheet = page.locator(`[data-entity-sheet="technician-${technician}"]`);
    await sheet.getByText('🚧 En cours de dev').waitFor();
    await shoot(sheet, 'technician-sheet');
    await sheet.locator('[data-sheet-tab-button="certificates"]').click();
    const table = sheet.locator('[data-technician-table="technicianCertificate"]');
    await table.locator('td[data-item-id]').first().waitFor();
    await expect.poll(() => table.locator('[data-expiring]').count()).toBe(2);
    await shoot(sheet, 'technician-certificates');
    expect(workspace.pageErrors).toEqual([]);
  });
});
