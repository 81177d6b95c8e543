// Debian's Chromium for the end-to-end tests: the one the run's global set-up started
// (./globalSetup.ts), shared by every test file, or a browser of the file's own when the
// file runs without that set-up.
import { type Browser, chromium, type Download } from 'playwright-core';
import { inject } from 'vitest';

export const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

/**
 * Run in every page of the tests before its own scripts. The pages keep React's development
 * build for its checks and warnings, but React also writes every component's render and
 * effect to the performance timeline for the DevTools (through `console.timeStamp`) and tags
 * its work for the DevTools' async stacks (`console.createTask`): with those two gone it
 * skips both, which were about a third of the page's script time in the sheets' files
 * (nothing of the page calls them, and no check reads the timeline).
 */
export function leaveOutDevToolsTimeline(): void {
  const devtoolsOnly = console as unknown as Record<string, unknown>;
  delete devtoolsOnly.timeStamp;
  delete devtoolsOnly.createTask;
}

/**
 * Run in every page of the tests before its own scripts. The sign-in page's three colour
 * layers (60vmax, blurred 80 px) drift for as long as it shows, and Chromium composites each
 * frame of them in software: about three quarters of a core for a page that shows the form.
 * The tests show them at rest, where the drift starts: no check reads them, and the chips the
 * session checks chase are moved by the page's scripts, which this leaves alone. What a user
 * sees is unchanged.
 */
export function holdSignInBackdrop(): void {
  const still = () => {
    const style = document.createElement('style');
    style.textContent = '.login-gradient { animation: none !important; }';
    document.head?.append(style);
  };
  if (document.head) still();
  else document.addEventListener('DOMContentLoaded', still, { once: true });
}

/** The browser whose every new context (and so every new page) runs the scripts above first. */
function preparingContexts(browser: Browser): Browser {
  const newContext = browser.newContext.bind(browser);
  // An own property: Playwright's `browser.newPage` makes its context through `this.newContext`.
  browser.newContext = async (options) => {
    const context = await newContext(options);
    await context.addInitScript(leaveOutDevToolsTimeline);
    await context.addInitScript(holdSignInBackdrop);
    return context;
  };
  return browser;
}

/**
 * A connection to the shared Chromium. The browser runs in another process: a download has
 * no local path (`download.path()` throws), read it with `downloadedText` or save it with
 * `download.saveAs(file)`. Its `close()` closes the file's contexts and the
 * connection, not the browser; contexts of one file never see another file's storage. Its
 * contexts' pages run `leaveOutDevToolsTimeline` and `holdSignInBackdrop` first.
 */
export async function openBrowser(): Promise<Browser> {
  let endpoint: string | undefined;
  try {
    endpoint = inject('chromiumEndpoint');
  } catch {
    endpoint = undefined;
  }
  if (endpoint) return preparingContexts(await chromium.connect(endpoint));
  return preparingContexts(await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS }));
}

/** A download's content as text (read through Playwright, as the browser is remote). */
export async function downloadedText(download: Download): Promise<string> {
  const stream = await download.createReadStream();
  const chunks: Buffer[] = [];
  for await (const chunk of stream) chunks.push(chunk as Buffer);
  return Buffer.concat(chunks).toString('utf8');
}
