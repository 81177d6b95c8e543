// The two previews in Debian's Chromium. Messaging: a blank message cannot be sent, Enter
// sends the trimmed text timed "maintenant", Shift+Enter adds a line, a reference opens its
// record's sheet, and another conversation says it is not mocked up in the preview. Rights, over a
// demo client's sheet: a click cycles a field's level for the active group, the preview covers
// hidden fields and veils read-only ones, and Reset brings every group back.
import { mkdirSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-devpages';
let workspace: ScreensWorkspace;
let page: Page;

async function openPreview(tabId: string, testId: string): Promise<void> {
  await page.evaluate((id) => (globalThis as W).screens.openTabById(id), tabId);
  await page.getByTestId(testId).waitFor({ timeout: 120_000 });
}

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  workspace = await openScreensWorkspace({ user: 'admin' });
  page = workspace.page;
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});

describe('the messaging preview', () => {
  beforeAll(() => openPreview('messaging-poc', 'messaging-poc'), 180_000);

  it('sends only a written message, trimmed, on Enter; Shift+Enter adds a line', async () => {
    const send = page.getByRole('button', { name: 'Envoyer' });
    const composer = page.getByTestId('composer');
    const messages = page.locator('[data-testid=messaging-thread] [data-message]');
    const before = await messages.count();
    expect(await send.isDisabled()).toBe(true);
    await composer.click();
    await page.keyboard.type('   ');
    expect(await send.isDisabled()).toBe(true);
    await page.keyboard.press('Enter');
    expect(await messages.count()).toBe(before);
    await page.keyboard.type('  Devis envoyé au client');
    await page.keyboard.press('Shift+Enter');
    await page.keyboard.type('à relancer lundi  ');
    await page.keyboard.press('Enter');
    await expect.poll(() => messages.count()).toBe(before + 1);
    const last = messages.last();
    expect((await last.innerText()).split('\n').slice(0, 2)).toEqual(['Devis envoyé au client', 'à relancer lundi']);
    expect(await last.getByTestId('message-time').innerText()).toBe('maintenant');
    expect((await composer.innerText()).trim()).toBe('');
    await page.screenshot({ path: `${SHOTS}/messaging.png` });
  }, 120_000);

  it('opens a reference\'s sheet, and says another conversation is not mocked up in the preview', async () => {
    await page.locator('[data-reference="client:demo-client"]').click();
    await page.waitForFunction(() => ((globalThis as W).screens.activeTabId() ?? '').startsWith('client'));
    await page.evaluate(() => (globalThis as W).screens.openTabById('messaging-poc'));
    await page.locator('[data-conversation=lea]').click();
    expect(await page.getByTestId('messaging-unmocked').innerText()).toContain('« Léa Bernard » — conversation non maquettée dans ce POC.');
  }, 120_000);
});

describe('the rights preview', () => {
  beforeAll(() => openPreview('rights-poc', 'rights-poc'), 180_000);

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
