// Run once before the end-to-end files and torn down after them: builds the pages the tests
// open (./pages.ts) and starts one Chromium that every test file connects to, rather than a
// browser of its own per file.
import { chromium } from 'playwright-core';
import type { TestProject } from 'vitest/node';
import { buildPages, pagesFromVite } from './pages';
import { CHROMIUM_ARGS } from './browser';

declare module 'vitest' {
  export interface ProvidedContext {
    /** The shared Chromium's Playwright address (`chromium.connect`). */
    chromiumEndpoint: string;
  }
}

export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  if (!pagesFromVite()) await buildPages();
  const server = await chromium.launchServer({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
  project.provide('chromiumEndpoint', server.wsEndpoint());
  return async () => {
    await server.close();
  };
}
