// Run once before the end-to-end files and torn down after them: builds the pages the tests
// open (./pages.ts) and starts one Chromium that every test file connects to, rather than a
// browser of its own per file. The run has two projects (vitest.e2e.config.ts), and each runs
// this set-up: the second finds the pages built and shares the first one's browser.
import { type BrowserServer, chromium } from 'playwright-core';
import type { TestProject } from 'vitest/node';
import { buildPages, pagesFromVite } from './pages';
import { CHROMIUM_ARGS } from './browser';

declare module 'vitest' {
  export interface ProvidedContext {
    /** The shared Chromium's Playwright address (`chromium.connect`). */
    chromiumEndpoint: string;
  }
}

interface SharedBrowser {
  server: Promise<BrowserServer>;
  users: number;
}
const key = Symbol.for('vorlane.e2e.browser');
const holder = globalThis as unknown as { [key]?: SharedBrowser };

export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  if (!pagesFromVite()) await buildPages();
  const shared = (holder[key] ??= {
    server: chromium.launchServer({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS }),
    users: 0,
  });
  shared.users++;
  const server = await shared.server;
  project.provide('chromiumEndpoint', server.wsEndpoint());
  return async () => {
    if (--shared.users > 0) return;
    delete holder[key];
    await server.close();
  };
}
