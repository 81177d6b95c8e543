// The page a day's end-to-end file works in (e2e/daysWork.e2e.test.ts, e2e/stockDay.e2e.test.ts):
// the devserver's small demo, Debian's Chromium in French, the demo's day at the start of the
// morning with the clock running on from there; and another session of the same user, in a
// browser context of its own on the same day, to read back what the day saved.
import type { BrowserContext, Page } from 'playwright-core';
import { DAY_START } from './daysWork.mjs';
import { keptReusedPage } from './reusedPage';
import type { WorkspaceServers } from './workspaceServers';

const viewport = { width: 1500, height: 900 };

async function onTheDay(context: BrowserContext, servers: WorkspaceServers) {
  return context.addInitScript(
    (roots) => {
      (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = roots;
    },
    { businessApiUrl: servers.businessRoot, authApiUrl: servers.authRoot },
  );
}

async function installDay(page: Page) {
  await page.clock.install({ time: new Date(DAY_START) });
  await page.clock.resume();
}

/** The day's page, its page errors gathered in `pageErrors`. */
export async function openDayPage(servers: WorkspaceServers, pageErrors: string[]) {
  const pages = await keptReusedPage({ locale: 'fr-FR', viewport });
  const context = await pages.context();
  context.setDefaultTimeout(30_000);
  pages.own(await onTheDay(context, servers));
  const { page } = await pages.open(`${servers.origin}/`);
  await installDay(page);
  page.on('pageerror', (e) => pageErrors.push(e.message));
  return { pages, page };
}

/** Another session's page, signed in by `signIn`; close its context when done. */
export async function freshDaySession<Steps extends { signIn(origin: string, user: string, password: string): Promise<void> }>(
  pages: Awaited<ReturnType<typeof keptReusedPage>>,
  servers: WorkspaceServers,
  steps: (page: Page) => Steps,
  user: string,
  password: string,
) {
  const fresh = await (await pages.context()).browser()!.newContext({ locale: 'fr-FR', viewport });
  await onTheDay(fresh, servers);
  const page = await fresh.newPage();
  await installDay(page);
  const other = steps(page);
  await other.signIn(servers.origin, user, password);
  return { fresh, other };
}
