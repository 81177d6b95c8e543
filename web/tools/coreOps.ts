// Writes src/core/ops.generated.ts from the op table of the built core (its signatures).
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { coreOpsModule } from './coreOpsModule.ts';
import { loadNodeCore } from './nodeCore.ts';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const CORE_OPS_FILE = path.join(webDir, 'src/core/ops.generated.ts');

/** The built core's signatures: {op: signature, or null}. */
export async function readCoreSignatures(): Promise<Record<string, string | null>> {
  const core = await loadNodeCore();
  const answer = JSON.parse(core.call('opSignatures', '[]')) as { ok: boolean; value?: Record<string, string | null>; error?: { message: string } };
  if (!answer.ok || !answer.value) throw new Error(`the core answered no op table: ${answer.error?.message ?? 'no value'}`);
  return answer.value;
}

/** Writes the module (only when its text changed, so that watchers see no change otherwise). */
export async function writeCoreOps(): Promise<{ typed: number; untyped: number; changed: boolean }> {
  const signatures = await readCoreSignatures();
  const text = coreOpsModule(signatures);
  let before = '';
  try {
    before = readFileSync(CORE_OPS_FILE, 'utf8');
  } catch {
    // Not written yet.
  }
  if (before !== text) writeFileSync(CORE_OPS_FILE, text);
  const untyped = Object.values(signatures).filter((signature) => !signature).length;
  return { typed: Object.keys(signatures).length - untyped, untyped, changed: before !== text };
}
