// Runs every golden script through the WebAssembly core's corectl line protocol, so the
// WebAssembly build is held to the same answers as the native one.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import type { CoreModule } from '../src/core/coreModule';
import { loadNodeCore } from '../tools/nodeCore.ts';

const goldenDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../core/tests/golden');
const scripts = readdirSync(goldenDir)
  .filter((name) => name.endsWith('.jsonl'))
  .sort();

let core: CoreModule;
beforeAll(async () => {
  core = await loadNodeCore();
});

describe('golden scripts through WebAssembly', () => {
  it('finds scripts to run', () => {
    expect(scripts.length).toBeGreaterThan(0);
  });

  it.each(scripts)('%s answers as recorded', (script) => {
    core.resetSession();
    const lines = readFileSync(path.join(goldenDir, script), 'utf8').split('\n');
    let checked = 0;
    lines.forEach((raw, index) => {
      const line = raw.trim();
      if (line === '' || line.startsWith('//')) return;
      const where = `${script}:${index + 1}`;
      const { expect: expected, ...command } = JSON.parse(line) as Record<string, unknown>;
      expect(expected, `${where} has no "expect"`).toBeDefined();
      // Compared as text, so that the core's number printing is checked too.
      expect(core.corectlLine(JSON.stringify(command)), where).toBe(JSON.stringify(expected));
      checked += 1;
    });
    expect(checked, `${script} holds no command`).toBeGreaterThan(0);
  });
});
