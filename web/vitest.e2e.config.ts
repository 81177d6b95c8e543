import { defineConfig } from 'vitest/config';

// End-to-end tests: they serve the built page (web/dist) with `vite preview` and drive
// Debian's Chromium. They build nothing: run `npm run build` first.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // One browser and one server at a time keep a 2-core machine responsive.
    fileParallelism: false,
  },
});
