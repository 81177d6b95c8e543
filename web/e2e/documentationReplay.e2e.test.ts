// The shipped guide's first folder replayed as a new user follows it, in Debian's Chromium
// against the devserver with its demo: sign in on the login page, find the clients on the
// board, open a client's sheet.
import { randomBytes } from 'node:crypto';
import { mkdirSync } from 'node:fs';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startWorkspaceServers, type WorkspaceServers } from './support/workspaceServers';

const SHOTS = '/tmp/shots-docs';
const password = randomBytes(12).toString('hex');
let servers: WorkspaceServers;
let context: BrowserContext;
let page: Page;
const pageErrors: string[] = [];

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  servers = await startWorkspaceServers({ password });
  context = await servers.browser.newContext({ locale: 'fr-FR', viewport: { width: 1500, height: 900 } });
  context.setDefaultTimeout(60_000);
  await context.addInitScript(
    (roots) => {
      (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = roots;
    },
    { businessApiUrl: servers.businessRoot, authApiUrl: servers.authRoot },
  );
  page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
}, 240_000);
afterAll(async () => {
  await context?.close();
  await servers?.close();
});

const list = (endpoint: string) => page.locator(`[data-testid="generic-list-page"][data-endpoint="${endpoint}"]`);

describe('the guide, followed', () => {
  it('1 - Premiers pas: signs in, opens the board and a client', async () => {
    // 01-se-connecter
    await page.goto(`${servers.origin}/`);
    await page.getByPlaceholder("Entrez votre nom d'utilisateur").fill('claire.martin');
    await page.getByPlaceholder('Entrez votre mot de passe').fill(password);
    await page.getByRole('button', { name: 'Se connecter' }).click();
    await page.getByTestId('workspace').waitFor({ timeout: 90_000 });
    await page.screenshot({ path: `${SHOTS}/replay-board.png` });
    await page.getByRole('heading', { name: 'Tableau de navigation' }).waitFor();
    // 02-le-tableau-de-navigation, then 2 - Clients / 01-trouver-un-client
    await page.getByPlaceholder('Rechercher un module...').fill('Clients');
    await page.locator('[data-module="clients"]').first().click();
    const first = list('client').locator('td[data-item-id]').first();
    await first.waitFor();
    await first.dblclick();
    await page.locator('[data-sheet-tab^="client-"]').first().waitFor();
    await page.screenshot({ path: `${SHOTS}/replay-client.png` });
    expect(pageErrors).toEqual([]);
  }, 240_000);
});
