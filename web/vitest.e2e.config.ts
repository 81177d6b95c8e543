import { availableParallelism } from 'node:os';
import { defineConfig, type TestProjectInlineConfiguration } from 'vitest/config';

// End-to-end tests: Debian's Chromium against the devserver. The global set-up builds the
// pages the tests open once for the run (web/e2e/support/pages.ts; the product's page itself
// is web/dist, from `npm run build`) and starts the one Chromium the files share. Each file
// starts its own devserver (`startWorkspaceServers` in web/e2e/support/workspaceServers.ts),
// so files can run side by side.
// A file's time goes mostly to its page's main thread, one core: two files at a time keep two
// cores busy (VORLANE_E2E_WORKERS; two by default, one on a single core). The files named
// below time what the page does and failed beside another file on busy cores (load 18-38 on
// eight): the sign-in page's chip chase, the board's "nothing saved within a second of the
// last change", the print preview's rows cut again after a late font, the action log's
// two-window check, the table's flash of about half a second. They run in a group of their
// own, before or after the others, one file at a time.
const timed = ['session', 'board', 'printPreview', 'actionLog', 'genericTable'].map((name) => `e2e/${name}.e2e.test.ts`);
const workers = Number(process.env.VORLANE_E2E_WORKERS ?? Math.min(2, availableParallelism()));

// Both groups of files share these (each group is a project of its own: Vitest sets the number
// of workers per project, and runs one group once the other is done).
const common: TestProjectInlineConfiguration['test'] = {
  environment: 'node',
  globalSetup: ['e2e/support/globalSetup.ts'],
  // Files may share the cores, on a machine that may be busy: a test gets two minutes, a
  // set-up three (the screens workspace's waits hold while its page is at work and say which
  // step stalled first), and a condition polled by expect.poll 10 s to come true rather than
  // 1 s (what succeeds returns as soon as it does).
  testTimeout: 120_000,
  hookTimeout: 180_000,
  expect: { poll: { timeout: 10_000 } },
  fileParallelism: true,
  // A worker process runs file after file instead of a new one per file: each new process
  // loaded Vitest and Playwright's client again, about 1.2 s of CPU a file (19 against 12 s
  // for six files on two cores). The files keep no state outside their own servers, pages and
  // module (no mocks, stubs or globals), so nothing of one is left for the next.
  isolate: false,
};

export default defineConfig({
  test: {
    projects: [
      { test: { ...common, name: 'side by side', include: ['e2e/**/*.e2e.test.ts'], exclude: timed, maxWorkers: workers, sequence: { groupOrder: 0 } } },
      { test: { ...common, name: 'one at a time', include: timed, maxWorkers: 1, sequence: { groupOrder: 1 } } },
    ],
  },
});
