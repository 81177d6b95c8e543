// The generic table's harness page (e2e/harness/genericTable.html) on Vite's dev server, in
// Debian's Chromium.
import type { Page } from 'playwright-core';
import type { KitServer } from './kitPage';
import type { ReusedPage } from './support/reusedPage';

export interface TablePage {
  page: Page;
  errors: string[];
  /** Leaves the document for the next one (the page is reused). */
  close(): Promise<void>;
}

/**
 * The harness page as a new document on empty storage in `pages` (a page reused from one
 * block of tests to the next), at its 1200 x 800 viewport.
 */
export async function openTablePage(pages: ReusedPage, server: KitServer, query = ''): Promise<TablePage> {
  const { page, errors } = await pages.open(`${server.origin}/e2e/harness/genericTable.html${query}`);
  await page.evaluate(() => (window as unknown as { genericTableHarnessReady: Promise<void> }).genericTableHarnessReady);
  // The first page of a fresh dev server waits for its modules to be transformed.
  await page.locator('td[data-item-id]').first().waitFor({ timeout: 90_000 });
  return { page, errors, close: () => pages.release() };
}

/** The options of the context the harness pages are opened in. */
export const TABLE_CONTEXT = { timezoneId: 'Europe/Paris', locale: 'fr-FR', viewport: { width: 1200, height: 800 } };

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
