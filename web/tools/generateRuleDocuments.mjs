#!/usr/bin/env node
// Writes the rule viewer's generated documents (tools/ruleDocuments.ts, run through Vite's
// module runner, which reads TypeScript).
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { runnerImport } from 'vite';

const here = path.dirname(fileURLToPath(import.meta.url));
const { module } = await runnerImport(path.join(here, 'ruleDocumentsRun.ts'), { root: path.join(here, '..'), configFile: false, logLevel: 'error' });
console.log(`rule documents: ${module.written.rules} rules (${module.written.described} described), ${module.written.tools} tools`);
