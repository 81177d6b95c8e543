import { availableParallelism } from 'node:os';
import { defineConfig } from 'vitest/config';
import { interfaceTextSplit } from './tools/interfaceTextSplit.ts';

// Unit tests, under Node: the core is loaded from its build folder by tools/nodeCore.ts.
export default defineConfig({
  plugins: [interfaceTextSplit()],
  test: {
    include: ['src/**/*.test.{ts,tsx}', 'tests/**/*.test.ts'],
    environment: 'node',
    // Several files load the WebAssembly core; on a busy two-core machine a first load can
    // take longer than the default five seconds.
    testTimeout: 30_000,
    // A file at a time per core. Vitest's own default keeps a core for itself (one worker on
    // two cores), but its main process is idle once the files are transformed: on two cores
    // the whole run took 175 s with one worker and 111 s with two.
    maxWorkers: availableParallelism(),
    // The calendar library is a Svelte component: run through Vite, which resolves Svelte's
    // browser build for the files that run in a DOM environment, and not Node's server build.
    server: { deps: { inline: ['@event-calendar/core'] } },
  },
});
