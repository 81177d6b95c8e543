// The WebAssembly core instantiated under Node, for tests: the loader is built for the
// browser, so the .wasm bytes are read here and handed over as wasmBinary.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import type { CoreFactory, CoreModule } from '../src/core/coreModule';
import { checkedWasmDir } from './wasmDir.ts';

export async function loadNodeCore(): Promise<CoreModule> {
  const dir = checkedWasmDir();
  const loader = (await import(
    /* @vite-ignore */ pathToFileURL(path.join(dir, 'vorlane_core.mjs')).href
  )) as { default: CoreFactory };
  const wasmBinary = await readFile(path.join(dir, 'vorlane_core.wasm'));
  return loader.default({ wasmBinary });
}
