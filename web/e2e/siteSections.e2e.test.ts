// The address and access cards on the waste receiver sheet in Debian's Chromium against the
// devserver and its address search fixture: two typed characters send nothing, three send
// `q` and `limit` 5 (read from the devserver's request log), and a suggestion fills the
// address with the country and the point's coordinates. Build the native devserver first.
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

const searches = async () => (await workspace.requestLog()).filter((r) => r.path.startsWith('/address/')).map((r) => r.path);

describe('the address card', () => {
  it('searches from three characters and fills the address from a suggestion', async () => {
    const id = await workspace.create('wasteReceiver', { Name: 'Recyclage Rhône' });
    await page.evaluate((i) => (globalThis as W).screens.openSheet('wasteReceiver', i), id);
    const sheet = page.locator(`[data-entity-sheet="wasteReceiver-${id}"]`);
    await sheet.getByRole('button', { name: 'Créer une nouvelle adresse' }).click();
    const street = sheet.locator('[data-field=Address1] input');
    await street.waitFor();
    const addressId = String((await page.evaluate((i) => (globalThis as W).screens.record('wasteReceiver', i), id))!.AddressId);

    await workspace.clearRequestLog();
    await street.fill('10');
    // Longer than the field's pause before it searches.
    await page.waitForTimeout(800);
    expect(await searches()).toEqual([]);

    await street.fill('rue');
    await expect.poll(searches).toEqual(['/address/search?q=rue&limit=5']);
    const suggestion = page.getByText('10 Rue de la République 69001 Lyon', { exact: true });
    await suggestion.click();
    await expect
      .poll(async () => {
        const a = await page.evaluate((i) => (globalThis as W).screens.record('address', i), addressId);
        return a && [a.Address1, a.Zip, a.City, a.Country, a.Latitude, a.Longitude];
      })
      .toEqual(['10 Rue de la République', '69001', 'Lyon', 'France', 45.764043, 4.835659]);
    expect(await sheet.locator('[data-field=Country] input').inputValue()).toBe('France');
    expect(workspace.pageErrors).toEqual([]);
  });
});
