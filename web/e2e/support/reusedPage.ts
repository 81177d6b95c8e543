// One page for the tests of a file that each open a harness page anew, rather than a browser
// context and a page of their own per test. Each test still gets a new document, with the
// storage a new context has (none: no cookie, local or session storage), but in the renderer,
// context and memory cache the test before used: a page started so costs about a third of the
// CPU of one in a new context (1.2 against 3.8 s for the screens harness on two cores), which
// starts a renderer and compiles the page's scripts and the WebAssembly core again.
// For a file whose tests set nothing on the page itself beyond a `pageerror` listener (no
// routes, init scripts, viewport, media or exposed functions) and use one page at a time.
import { randomBytes } from 'node:crypto';
import type { Browser, BrowserContext, BrowserContextOptions, Page } from 'playwright-core';

export interface OpenedPage {
  page: Page;
  /** The errors thrown in this document. */
  errors: string[];
}

export interface ReusedPage {
  /** The page with `url` loaded as a new document, on empty storage. */
  open(url: string): Promise<OpenedPage>;
  /** Leaves the document (its unload runs now, not in the next test's start). */
  release(): Promise<void>;
  close(): Promise<void>;
}

export function reusedPage(browser: Browser, options: BrowserContextOptions): ReusedPage {
  let held: Promise<{ context: BrowserContext; page: Page }> | undefined;
  let errors: string[] = [];
  // Marks the first document of each open: its storage is emptied before the page's own
  // scripts run, as a new context would have it.
  const marker = `vorlane_e2e_fresh_${randomBytes(6).toString('hex')}`;
  const start = async () => {
    const context = await browser.newContext(options);
    await context.addInitScript((name) => {
      try {
        if (!document.cookie.split('; ').includes(`${name}=1`)) return;
        document.cookie = `${name}=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/`;
        localStorage.clear();
        sessionStorage.clear();
      } catch {
        // A document without storage (about:blank) has nothing to empty.
      }
    }, marker);
    const page = await context.newPage();
    page.on('pageerror', (error) => errors.push(String(error)));
    return { context, page };
  };
  const release = async () => {
    if (!held) return;
    const { page } = await held;
    await page.goto('about:blank');
    // A new page's pointer is at the corner: no hover left over on the next document.
    await page.mouse.move(0, 0);
  };
  return {
    async open(url) {
      const { context, page } = await (held ??= start());
      if (page.url() !== 'about:blank') await release();
      errors = [];
      const mine = errors;
      await context.clearCookies();
      await context.addCookies([{ name: marker, value: '1', url: new URL(url).origin }]);
      await page.goto(url);
      return { page, errors: mine };
    },
    release,
    async close() {
      const was = held;
      held = undefined;
      if (was) await (await was).context.close();
    },
  };
}
