import { defineConfig } from 'vitest/config';

// Unit tests, under Node: the core is loaded from its build folder by tools/nodeCore.ts.
export default defineConfig({
  test: {
    include: ['src/**/*.test.{ts,tsx}', 'tests/**/*.test.ts'],
    environment: 'node',
  },
});
