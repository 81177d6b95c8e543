// One page for the tests of a file that each open a harness page anew, rather than a browser
// context and a page of their own per test. Each test still gets a new document, with the
// storage a new context has (none: no cookie, local or session storage), but in the renderer,
// context and memory cache the test before used: a page started so costs about a third of the
// CPU of one in a new context (1.2 against 3.8 s for the screens harness on two cores), which
// starts a renderer and compiles the page's scripts and the WebAssembly core again.
// What a test sets on the context or the page lasts until `release` (each file releases in its
// `afterEach` or its block's `afterAll`), which undoes it: the routes of the context and the
// page, the init scripts handed to `own`, the listeners the test put on the page and the
// context, the other pages it opened in the context, the cookies, the viewport, the pointer
// and the keys held. The page's media emulation and CDP sessions are not undone: a test that
// emulates a media type does it on a page of its own, and a test detaches the CDP sessions it
// opens.
import { randomBytes } from 'node:crypto';
import type { EventEmitter } from 'node:events';
import type { Browser, BrowserContext, BrowserContextOptions, Disposable, Page, ViewportSize } from 'playwright-core';
import { openBrowser } from './browser';

export interface OpenedPage {
  page: Page;
  /** The errors thrown in this document. */
  errors: string[];
}

export interface OpenOptions {
  /** The page's viewport for this document, the context's own when absent. */
  viewport?: ViewportSize;
  /** How long the document may take to load (Playwright's navigation timeout when absent). */
  timeout?: number;
  /** When the open is done: the document's load event (the default), or its first answer. */
  waitUntil?: 'load' | 'commit';
}

export interface ReusedPage {
  /**
   * The context the test's pages live in, for what the test sets before its document loads
   * (routes, init scripts, cookies); the cookies of the test before are gone.
   */
  context(): Promise<BrowserContext>;
  /** Has `release` dispose of this (an init script's handle, as `addInitScript` answers it). */
  own(resource: Disposable | undefined): void;
  /** The page with `url` loaded as a new document, on empty storage. */
  open(url: string, options?: OpenOptions): Promise<OpenedPage>;
  /**
   * Leaves the document (its unload runs now, not in the next test's start) and undoes what
   * the test set on the context and the page.
   */
  release(): Promise<void>;
  /**
   * The viewport the page has from now on and gets back at each `release` (the context's own
   * when absent). Pages the test opens beside it in the context keep the context's.
   */
  useViewport(viewport: ViewportSize | undefined): Promise<void>;
  close(): Promise<void>;
}

/** The viewport of a page whose context was made without one (Playwright's). */
const PLAYWRIGHT_VIEWPORT: ViewportSize = { width: 1280, height: 720 };
/** The timeout of a context's actions and navigations when no test set one (Playwright's). */
const PLAYWRIGHT_TIMEOUT = 30_000;

export function reusedPage(browser: Browser, options: BrowserContextOptions): ReusedPage {
  let held: Promise<{ context: BrowserContext; page: Page }> | undefined;
  let errors: string[] = [];
  let owned: Disposable[] = [];
  // No viewport at all (`viewport: null`) is left as it is.
  const ownViewport = () => (options.viewport === null ? null : (options.viewport ?? PLAYWRIGHT_VIEWPORT));
  let home = ownViewport();
  const onError = (error: Error) => errors.push(String(error));
  // Marks the first document of each open: its storage is emptied before the page's own
  // scripts run (and before the test's own init scripts, added later), as a new context
  // would have it.
  const marker = `vorlane_e2e_fresh_${randomBytes(6).toString('hex')}`;
  // The listeners Playwright's page and context had before the tests put theirs on them:
  // `release` takes away every other one.
  let keptListeners = new Map<EventEmitter, Map<string | symbol, Set<unknown>>>();
  const listenersOf = (emitter: EventEmitter) => new Map(emitter.eventNames().map((name) => [name, new Set<unknown>(emitter.listeners(name))]));
  const toHome = async (page: Page) => {
    if (!home) return;
    const size = page.viewportSize();
    if (size?.width !== home.width || size?.height !== home.height) await page.setViewportSize(home);
  };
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
    await toHome(page);
    page.on('pageerror', onError);
    // Playwright's page and context are event emitters; their types name only the events.
    const emitters = [page, context] as unknown as EventEmitter[];
    keptListeners = new Map(emitters.map((emitter) => [emitter, listenersOf(emitter)]));
    return { context, page };
  };
  const release = async () => {
    if (!held) return;
    const { context, page } = await held;
    for (const other of context.pages()) if (other !== page) await other.close();
    for (const [emitter, kept] of keptListeners) {
      for (const name of emitter.eventNames()) {
        for (const listener of emitter.listeners(name)) {
          if (!kept.get(name)?.has(listener)) emitter.off(name, listener as (...args: unknown[]) => void);
        }
      }
    }
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    await context.unrouteAll({ behavior: 'ignoreErrors' });
    // The test's init scripts go before the page leaves: they were written for its documents,
    // not for the blank one.
    for (const resource of owned.splice(0)) await resource.dispose();
    if (page.url() !== 'about:blank') await page.goto('about:blank');
    await context.clearCookies();
    await toHome(page);
    // A new page's pointer is at the corner, its buttons and keys up: no hover, drag or held
    // modifier of a test that stopped half-way is left over on the next document.
    await page.mouse.move(0, 0);
    await page.mouse.up();
    for (const key of ['Shift', 'Control', 'Alt', 'Meta']) await page.keyboard.up(key);
  };
  return {
    async context() {
      return (await (held ??= start())).context;
    },
    own(resource) {
      if (resource) owned.push(resource);
    },
    async open(url, openOptions = {}) {
      const { context, page } = await (held ??= start());
      errors = [];
      const mine = errors;
      if (openOptions.viewport) await page.setViewportSize(openOptions.viewport);
      await context.addCookies([{ name: marker, value: '1', url: new URL(url).origin }]);
      await page.goto(url, { timeout: openOptions.timeout, waitUntil: openOptions.waitUntil });
      return { page, errors: mine };
    },
    release,
    async useViewport(viewport) {
      home = viewport ?? ownViewport();
      if (held) await toHome((await held).page);
    },
    async close() {
      const was = held;
      held = undefined;
      owned = [];
      if (was) await (await was).context.close();
    },
  };
}

/**
 * The reused pages a worker process keeps from one test file to the next, by their context's
 * options but the viewport (a page taken is given the file's), on a connection to the shared
 * Chromium of the worker's own (a file's connection closes its contexts with it). A file's
 * first document in a kept page costs about half the CPU of one in a new context (2.1 against
 * 4.2 s for the signed-in screens harness on two cores): the renderer is the last file's,
 * which has the WebAssembly core compiled already (V8 keeps it by its bytes, whatever the
 * origin), and no renderer is started. Each file's devserver has an origin of its own, so what
 * a file's documents stored is never the next file's; a port that comes round again is
 * emptied like any first document of an open. A page the file opens beside it in the context
 * has the viewport of the file that made the context.
 */
interface KeptPages {
  browser?: Promise<Browser>;
  idle: Map<string, ReusedPage[]>;
}
const keptKey = Symbol.for('vorlane.e2e.keptPages');
const kept: KeptPages = ((globalThis as unknown as { [keptKey]?: KeptPages })[keptKey] ??= { idle: new Map() });

async function workerBrowser(): Promise<Browser> {
  const held = await kept.browser?.catch(() => undefined);
  if (held?.isConnected()) return held;
  kept.idle.clear();
  kept.browser = openBrowser();
  return kept.browser;
}

/**
 * A reused page for one test file, taken from those the worker keeps (a new one when none with
 * these options is free, as when a file opens two at once). Its `close()` gives it back,
 * released, with the context's default timeout put back, for the next file; a page that
 * cannot be released is closed instead.
 */
export async function keptReusedPage(options: BrowserContextOptions): Promise<ReusedPage & {
  /**
   * Closes the page and its context instead of giving them back, for a file that set on them
   * what `release` cannot undo: the browser clock Playwright installs stays for the context's
   * life, and the next file's page would run on that file's day.
   */
  discard(): Promise<void>;
}> {
  const { viewport, ...made } = options;
  const key = JSON.stringify(made);
  const browser = await workerBrowser();
  const pages = kept.idle.get(key) ?? [];
  kept.idle.set(key, pages);
  const taken = pages.pop() ?? reusedPage(browser, options);
  await taken.useViewport(viewport ?? PLAYWRIGHT_VIEWPORT);
  let given = false;
  return {
    ...taken,
    async close() {
      if (given) return;
      given = true;
      try {
        await taken.release();
        (await taken.context()).setDefaultTimeout(PLAYWRIGHT_TIMEOUT);
      } catch {
        await taken.close().catch(() => undefined);
        return;
      }
      if (browser.isConnected() && kept.idle.get(key) === pages) pages.push(taken);
      else await taken.close().catch(() => undefined);
    },
    async discard() {
      if (given) return;
      given = true;
      await taken.close().catch(() => undefined);
    },
  };
}
