// Before a screenshot: the page drawn and at rest, rather than a fixed pause.
import type { Page } from 'playwright-core';

/**
 * Waits until the page's fonts are loaded and no finite animation or transition runs (a
 * spinner's endless one does not count), then for two frames drawn after that.
 */
export async function waitForStill(page: Page, timeout = 10_000): Promise<void> {
  await page.waitForFunction(
    () =>
      document.fonts.status === 'loaded' &&
      document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity),
    undefined,
    { timeout, polling: 'raf' },
  );
  await page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))));
}
