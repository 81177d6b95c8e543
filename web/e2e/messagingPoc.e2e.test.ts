// The messaging preview in Debian's Chromium: a blank message cannot be sent, Enter sends the
// trimmed text timed "maintenant", Shift+Enter adds a line, a reference opens its record's
// sheet, and another conversation says it is not part of the preview.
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
  await page.evaluate(() => (globalThis as W).screens.openTabById('messaging-poc'));
  await page.getByTestId('messaging-poc').waitFor({ timeout: 120_000 });
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});

describe('the messaging preview', () => {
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

  it('opens a reference\'s sheet, and says another conversation is not part of the preview', async () => {
    await page.locator('[data-reference="client:demo-client"]').click();
    await page.waitForFunction(() => ((globalThis as W).screens.activeTabId() ?? '').startsWith('client'));
    await page.evaluate(() => (globalThis as W).screens.openTabById('messaging-poc'));
    await page.locator('[data-conversation=lea]').click();
    expect(await page.getByTestId('messaging-unmocked').innerText()).toContain('« Léa Bernard » — conversation non maquettée dans ce POC.');
  }, 120_000);
});
