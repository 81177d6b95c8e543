import { availableParallelism } from 'node:os';
import { defineConfig } from 'vitest/config';

// End-to-end tests: Debian's Chromium against the devserver. The global set-up builds the
// pages the tests open once for the run (web/e2e/support/pages.ts; the product's page itself
// is web/dist, from `npm run build`) and starts the one Chromium the files share. Each file
// starts its own devserver (`startWorkspaceServers` in web/e2e/support/workspaceServers.ts),
// so files run side by side: two at a time when the machine has more than two cores. On two
// cores, two files at a time starve the sign-in page's animation (its check fails), so they
// run one at a time there. VORLANE_E2E_WORKERS sets another number.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.test.ts'],
    environment: 'node',
    globalSetup: ['e2e/support/globalSetup.ts'],
    // Two files at a time share the cores, on a machine that may be busy: a test or a set-up
    // gets two minutes, and a condition polled by expect.poll 10 s to come true rather than
    // 1 s (what succeeds returns as soon as it does).
    testTimeout: 120_000,
    hookTimeout: 120_000,
    expect: { poll: { timeout: 10_000 } },
    fileParallelism: true,
    maxWorkers: Number(process.env.VORLANE_E2E_WORKERS ?? (availableParallelism() > 2 ? 2 : 1)),
  },
});
