// The generic table's harness page (e2e/harness/genericTable.html) on Vite's dev server, in
// Debian's Chromium.
import type { BrowserContext, Page } from 'playwright-core';
import type { KitServer } from './kitPage';

export interface TablePage {
  context: BrowserContext;
  page: Page;
  errors: string[];
  close(): Promise<void>;
}

/** A fresh harness page over that many rows. */
export async function openTablePage(server: KitServer, query = ''): Promise<TablePage> {
  const context = await server.browser.newContext({ timezoneId: 'Europe/Paris', locale: 'fr-FR', viewport: { width: 1200, height: 800 } });
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(`${server.origin}/e2e/harness/genericTable.html${query}`);
  await page.evaluate(() => (window as unknown as { genericTableHarnessReady: Promise<void> }).genericTableHarnessReady);
  // The first page of a fresh dev server waits for its modules to be transformed.
  await page.locator('td[data-item-id]').first().waitFor({ timeout: 90_000 });
  return { context, page, errors, close: () => context.close() };
}

/** The harness page's globals, as page.evaluate callbacks see them. */
export interface TableGlobals {
  genericTableHarness: {
    log: { copies: string[]; selections: { rows: string[]; mode: string }[]; opened: string[][]; doubleClicks: string[] };
    rows: number;
    edit(id: string, changes: Record<string, unknown>): void;
    remoteChange(id: string, changes: Record<string, unknown>): void;
    flash(id: string, fields: string[]): void;
    create(): string;
    countRenders(): void;
    renders(): Record<string, number>;
    openModal(): void;
    closeModal(): void;
  };
}
