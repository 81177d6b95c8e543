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
  },
});
