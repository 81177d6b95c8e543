#!/usr/bin/env node
// Writes the page's typed module of the core's operations (src/core/ops.generated.ts) from the
// built core's op table (tools/coreOpsRun.ts, run through Vite's module runner, which reads
// TypeScript).
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { runnerImport } from 'vite';

const here = path.dirname(fileURLToPath(import.meta.url));
try {
  const { module } = await runnerImport(path.join(here, 'coreOpsRun.ts'), { root: path.join(here, '..'), configFile: false, logLevel: 'error' });
  const written = module.written;
  console.log(`core operations: ${written.typed} typed, ${written.untyped} without a signature${written.changed ? '' : ' (unchanged)'}`);
} catch (error) {
  console.error(`generateCoreOps.mjs: ${error instanceof Error ? error.message : String(error)}`);
  process.exit(1);
}
