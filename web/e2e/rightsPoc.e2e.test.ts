// The rights preview in Debian's Chromium over a demo client's sheet: a field clicked cycles
// its level for the active group, the preview covers hidden fields and veils read-only ones,
// and Reset brings every group back.
import { mkdirSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-devpages';
let workspace: ScreensWorkspace;
let page: Page;

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  workspace = await openScreensWorkspace({ user: 'admin' });
  page = workspace.page;
  await page.evaluate(() => (globalThis as W).screens.openTabById('rights-poc'));
  await page.getByTestId('rights-poc').waitFor({ timeout: 120_000 });
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});

describe('the rights preview', () => {
  it('edits the levels on a client sheet and previews them as the group sees them', async () => {
    const select = page.getByTestId('rights-client');
    await expect.poll(() => select.locator('option').count(), { timeout: 60_000 }).toBeGreaterThan(1);
    await select.selectOption({ index: 1 });
    const target = (key: string) => page.locator(`[data-testid=rights-overlay] [data-target="${key}"]`);
    await target('Client.Reference').waitFor({ timeout: 60_000 });
    // Technicien: Reference is read-only at start; three clicks go round to it again.
    const level = () => target('Client.Reference').getAttribute('data-level');
    expect(await level()).toBe('1');
    const seen: (string | null)[] = [];
    for (let i = 0; i < 3; i++) {
      await target('Client.Reference').click();
      seen.push(await level());
    }
    expect(seen).toEqual(['2', '0', '1']);
    await page.screenshot({ path: `${SHOTS}/rights-edit.png` });
    // Caché for Technicien: the preview covers it; Commercial sees its default (Modify).
    await target('Client.Reference').click();
    await target('Client.Reference').click();
    expect(await level()).toBe('0');
    expect(await page.getByTestId('rights-count').innerText()).toBe('4 cible(s) configurée(s)');
    await page.getByTestId('rights-preview').check();
    expect(await target('Client.Reference').getAttribute('data-veil')).toBe('hidden');
    await page.screenshot({ path: `${SHOTS}/rights-preview.png` });
    await page.locator('[data-group=commercial]').click();
    await expect.poll(() => target('Client.Reference').count()).toBe(0);
    await page.getByTestId('rights-preview').uncheck();
    expect(await level()).toBe('2');
    // Reset: every group back, Technicien's Reference read-only again.
    await page.getByRole('button', { name: 'Reset' }).click();
    await page.locator('[data-group=technicien]').click();
    expect(await level()).toBe('1');
  }, 240_000);
});
