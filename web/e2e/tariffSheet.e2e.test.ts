// The tariff sheet in Debian's Chromium against the devserver: a stored contract-type link
// unticked is marked for deletion and ticked again is that same link (nothing created, nothing
// sent), and the conditions of an option tariff applied twice replace each other.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

let workspace: ScreensWorkspace;
let page: Page;
beforeAll(async () => {
  workspace = await openScreensWorkspace();
  page = workspace.page;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

describe('the tariff sheet', () => {
  it('keeps contract-type links as a set and replaces the conditions when applied again', async () => {
    const essential = await workspace.create('contractType', { Label: 'Contrat Essentiel E2E' });
    const tariff = await workspace.create('tariff', { Label: 'Option ramonage', ContractOption: true, AvailableInApp: true, NotIncrease: false });
    const link = await workspace.create('tariffContractType', { TariffId: tariff, ContractTypeId: essential });
    await page.evaluate((i) => (globalThis as W).screens.openSheet('tariff', i), tariff);
    const sheet = page.locator(`[data-entity-sheet="tariff-${tariff}"]`);
    await sheet.locator('[data-link-set=tariffContractType] [data-combobox]').waitFor();
    await workspace.clearRequestLog();

    const toggle = async () => {
      await sheet.locator('[data-link-set=tariffContractType] [data-combobox]').click();
      await page.locator('[data-combobox-list] [role=option]').getByText('Contrat Essentiel E2E', { exact: true }).click();
      await page.keyboard.press('Escape');
    };
    const linkState = () =>
      page.evaluate(
        ([t, l]) => {
          const s = (globalThis as W).screens;
          return { deleted: s.isDeleted('tariffContractType', l), links: s.rows('tariffContractType', 'TariffId', t) };
        },
        [tariff, link] as const,
      );
    await toggle();
    await expect.poll(linkState).toEqual({ deleted: true, links: 1 });
    await toggle();
    await expect.poll(linkState).toEqual({ deleted: false, links: 1 });
    const writes = (await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch'));
    expect(writes).toEqual([]);

    const conditions = sheet.locator('[data-condition-group="1"]');
    await conditions.getByText('Contrat Essentiel E2E', { exact: true }).click();
    for (let round = 0; round < 2; round++) {
      await sheet.getByRole('button', { name: 'Appliquer les conditions' }).click();
      await page.getByRole('dialog').getByRole('button', { name: 'Confirmer' }).click();
      await page.getByRole('dialog').getByText('1 condition enregistrée').waitFor();
      await page.getByRole('dialog').getByRole('button', { name: 'OK' }).click();
    }
    const live = await page.evaluate((t) => (globalThis as W).screens.liveRows('optionCondition', 'TariffId', t), tariff);
    expect(live).toBe(1);
    expect(workspace.pageErrors).toEqual([]);
  });
});
