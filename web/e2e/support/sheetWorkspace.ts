// The workspace a file of sheet tests shares: opened before its tests (the screenshots' folder
// made first when VORLANE_SCREENS_DIR names one), closed after them; after each test, every
// box it left open is closed and reported, since it would cover the next test's buttons.
import { mkdirSync } from 'node:fs';
import type { Locator, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, expect } from 'vitest';
import { openScreensWorkspace, type ScreensWorkspace } from './screensWorkspace';

/** The message boxes of the page (every dialog), or only the modal ones of the sales harnesses. */
export const anyDialog = (page: Page): Locator => page.getByRole('dialog');
export const modalDialog = (page: Page): Locator => page.locator('[role="dialog"][aria-modal="true"]');

export function withSheetWorkspace(
  options: Parameters<typeof openScreensWorkspace>[0],
  leftOpen: (page: Page) => Locator,
  opened: (workspace: ScreensWorkspace) => void | Promise<void>,
): void {
  let workspace: ScreensWorkspace | undefined;
  beforeAll(async () => {
    const shots = process.env.VORLANE_SCREENS_DIR;
    if (shots) mkdirSync(shots, { recursive: true });
    workspace = await openScreensWorkspace(options);
    await opened(workspace);
  }, 180_000);
  afterAll(async () => {
    await workspace?.close();
  });
  afterEach(async () => {
    if (!workspace) return;
    const boxes = leftOpen(workspace.page);
    const left = await boxes.allTextContents();
    for (let i = 0; i < left.length; i++) await boxes.last().getByRole('button').last().click();
    expect(left).toEqual([]);
  });
}
