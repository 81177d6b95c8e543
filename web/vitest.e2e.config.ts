import { defineConfig } from 'vitest/config';

// End-to-end tests: Debian's Chromium against the devserver. The global set-up builds the
// pages the tests open once for the run (web/e2e/support/pages.ts; the product's page itself
// is web/dist, from `npm run build`) and starts the one Chromium the files share. Each file
// starts its own devserver (`startWorkspaceServers` in web/e2e/support/workspaceServers.ts),
// so files can run side by side (VORLANE_E2E_WORKERS=2). They run one at a time unless asked:
// two files on two cores shared with other work (load 18-38 on eight) failed the checks that
// time what the page does — the sign-in page's chip chase, the board's "nothing saved within
// a second of the last change", the print preview's rows cut again after a late font — and
// on eight the action log's two-window check missed its page beside the collective contract's file.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.test.ts'],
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
    maxWorkers: Number(process.env.VORLANE_E2E_WORKERS ?? 1),
  },
});
