// Where the WebAssembly core is taken from: VORLANE_WASM_DIR when set (a developer's own
// build), else the canonical build folder of the repository.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

export const WASM_FILES = ['vorlane_core.mjs', 'vorlane_core.wasm'] as const;

export function wasmDir(): string {
  const fromEnv = process.env.VORLANE_WASM_DIR;
  return path.resolve(webDir, fromEnv !== undefined && fromEnv !== '' ? fromEnv : '../build-wasm/wasm');
}

// Fails early with the folder it looked in, rather than a bundler's unresolved import.
export function checkedWasmDir(): string {
  const dir = wasmDir();
  const missing = WASM_FILES.filter((file) => !existsSync(path.join(dir, file)));
  if (missing.length > 0) {
    throw new Error(
      `WebAssembly core not found: ${missing.join(', ')} missing in ${dir} ` +
        '(build it, or point VORLANE_WASM_DIR at a build folder\'s wasm/ directory)',
    );
  }
  return dir;
}
