// A signed-in workspace on the screens harness page (the shell's own sheets registered), for
// the end-to-end tests of the sheets: the devserver with its test hooks, the request log, and
// `window.screens` to create records and open sheets.
import { randomBytes } from 'node:crypto';
import type { Page } from 'playwright-core';
import { waitWhileWorking } from './progress';
import { keptReusedPage, type ReusedPage } from './reusedPage';
import { storeSession, type SignedIn } from './storedSession.mjs';
import { startWorkspaceServers, type WorkspaceServers } from './workspaceServers';

export interface Screens {
  openSheet(endpoint: string, id: string): Promise<void>;
  openTabById(tabId: string): unknown;
  sessionReady(): boolean;
  tabs(): { id: string; title: string; isPinned: boolean }[];
  activeTabId(): string | null;
  logEntryCount(): number;
  record(endpoint: string, id: string): Record<string, unknown> | null;
  isChanged(endpoint: string, id: string): boolean;
  create(endpoint: string, values: Record<string, unknown>): Promise<string>;
  /** A record created in the page only, never saved; answers its id. */
  createLocal(endpoint: string, values: Record<string, unknown>): string;
  update(endpoint: string, id: string, values: Record<string, unknown>): void;
  rows(endpoint: string, field: string, value: unknown): number;
  liveRows(endpoint: string, field: string, value: unknown): number;
  isDeleted(endpoint: string, id: string): boolean;
  saveSupplierContact(contactId: string): Promise<void>;
  setAskSaveOnTabClose(mode: 'never' | 'always' | 'onError'): void;
  askSaveOnTabClose(): string;
  ids(endpoint: string): string[];
  forget(endpoint: string, ids: string[]): void;
  navigateParameters(navigateTo: Record<string, unknown>): void;
}
export type ScreensWindow = typeof globalThis & { screens: Screens };

export interface LoggedRequest {
  method: string;
  path: string;
  status?: number;
  body: string;
}

export interface ScreensWorkspace {
  servers: WorkspaceServers;
  /** The demo users' password. */
  password: string;
  /** The devserver's command-line token (an administrator's, for the test's own set-up). */
  adminToken: string;
  page: Page;
  /** The signed-in user's id. */
  userId: string;
  pageErrors: string[];
  requestLog(): Promise<LoggedRequest[]>;
  clearRequestLog(): Promise<void>;
  /** Calls a devserver test hook (`/api/_devserver/<name>`) with the command-line token. */
  hook(name: string, body: Record<string, unknown>): Promise<unknown>;
  create(endpoint: string, values: Record<string, unknown>): Promise<string>;
  close(): Promise<void>;
}

/** Signed in as claire.martin unless another demo user is named (or signed in by `signIn`). */
export async function openScreensWorkspace(
  options: {
    user?: string;
    /** A harness page of its own, over the sheets harness. */
    harness?: string;
    /** Vite's dev server rather than the built pages: for a test that imports source modules by path. */
    pages?: 'built' | 'vite';
    /** The folder where the devserver keeps the mails it is asked to send (none: it refuses them). */
    outbox?: string;
    /** A database file the devserver keeps across a stop and a start. */
    db?: string;
    /** The sign-in of a user whose account asks more than the password (two-factor), given the two services' roots and the password. */
    signIn?: (roots: { authRoot: string; businessRoot: string }, password: string) => Promise<SignedIn>;
  } = {},
): Promise<ScreensWorkspace> {
  const password = randomBytes(12).toString('hex');
  const adminToken = randomBytes(24).toString('hex');
  // How long each step took, named in the error of a start that fails.
  const started = Date.now();
  const steps: string[] = [];
  let stepStart = started;
  const step = (name: string) => {
    const now = Date.now();
    steps.push(`${name} ${((now - stepStart) / 1000).toFixed(1)} s`);
    stepStart = now;
  };
  const servers = await startWorkspaceServers({ password, adminToken, pages: options.pages, outbox: options.outbox, db: options.db });
  step('servers');
  // A start that fails (a session that never gets ready on a loaded machine) closes what it
  // opened, so that no server outlives the file.
  let pages: ReusedPage | undefined;
  let page: Page;
  let pageErrors: string[] = [];
  let claire: SignedIn;
  try {
    if (options.signIn) {
      claire = await options.signIn(servers, password);
    } else {
      const login = await fetch(`${servers.authRoot}api/auth/login`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ Email: options.user ?? 'claire.martin', Password: password, RememberMachine: false }),
      });
      claire = (await login.json()) as typeof claire;
    }
    step('sign-in');
    // The page the worker's last file had (./reusedPage.ts), on empty storage: the workspace is
    // the file's, from its own devserver's origin.
    pages = await keptReusedPage({ locale: 'fr-FR', viewport: { width: 1500, height: 900 } });
    const context = await pages.context();
    context.setDefaultTimeout(30_000);
    pages.own(
      await context.addInitScript(
        (roots) => {
          (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = roots;
        },
        { businessApiUrl: servers.businessRoot, authApiUrl: servers.authRoot, addressSearchUrl: servers.businessRoot.replace(/api\/$/, 'address/') },
      ),
    );
    pages.own(await storeSession(context, servers.origin, claire));
    step('stored session');
    // From the first byte of the page on, a loaded machine can take long over the start (the
    // page's scripts, the core, the preload of the reference tables, the hubs): the waits hold
    // while the page is at work, within the 180 s a file's set-up is given.
    const opened = await pages.open(`${servers.origin}/e2e/harness/${options.harness ?? 'screens'}.html`, { waitUntil: 'commit' });
    page = opened.page;
    pageErrors = opened.errors;
    step('page answered');
    const limit = () => Math.max(10_000, 165_000 - (Date.now() - started));
    await waitWhileWorking(page, 'the workspace drawn', () => document.querySelector('[data-testid="workspace"]') !== null, { limit: limit() });
    step('workspace');
    await waitWhileWorking(page, 'the session ready', () => (globalThis as ScreensWindow).screens.sessionReady(), { limit: limit() });
    step('session');
  } catch (error) {
    await pages?.close().catch(() => undefined);
    await servers.close().catch(() => undefined);
    const message = error instanceof Error ? error.message : String(error);
    throw new Error(`screens workspace not started: ${message} (steps: ${steps.join(', ')})`, { cause: error });
  }
  if (process.env.VORLANE_E2E_STEPS === '1') console.log(`screens workspace started in ${((Date.now() - started) / 1000).toFixed(1)} s: ${steps.join(', ')}`);
  const hook = (method: string) => fetch(`${servers.businessRoot}_devserver/requests`, { method, headers: { Authorization: `Bearer ${adminToken}` } });
  return {
    servers,
    password,
    adminToken,
    page,
    userId: claire.user.id,
    pageErrors,
    requestLog: async () => (await (await hook('GET')).json()) as LoggedRequest[],
    clearRequestLog: async () => void (await hook('DELETE')),
    hook: async (name, body) =>
      (
        await fetch(`${servers.businessRoot}_devserver/${name}`, {
          method: 'POST',
          headers: { Authorization: `Bearer ${adminToken}`, 'Content-Type': 'application/json' },
          body: JSON.stringify(body),
        })
      ).json(),
    create: (endpoint, values) =>
      page.evaluate(([e, v]) => (globalThis as ScreensWindow).screens.create(e as string, v as Record<string, unknown>), [endpoint, values] as const),
    async close() {
      await pages?.close();
      await servers.close();
    },
  };
}
