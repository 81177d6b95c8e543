// The WebAssembly core instantiated under Node, for tests: the loader is built for the
// browser, so the .wasm bytes are read here and compiled once per module graph. Every call
// gets a new instance (its own memory, stores and rules), from the one compiled module: test
// files that share a worker without isolation then pay the compile, and V8's optimising
// recompile of a 12 MB module in the background, once instead of per file.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import type { CoreFactory, CoreModule } from '../src/core/coreModule';
import { checkedWasmDir } from './wasmDir.ts';

let compiled: Promise<{ loader: CoreFactory; module: WebAssembly.Module }> | undefined;

async function compile(): Promise<{ loader: CoreFactory; module: WebAssembly.Module }> {
  const dir = checkedWasmDir();
  const [loader, module] = await Promise.all([
    import(/* @vite-ignore */ pathToFileURL(path.join(dir, 'vorlane_core.mjs')).href) as Promise<{ default: CoreFactory }>,
    readFile(path.join(dir, 'vorlane_core.wasm')).then((bytes) => WebAssembly.compile(bytes)),
  ]);
  return { loader: loader.default, module };
}

export async function loadNodeCore(): Promise<CoreModule> {
  const pending = (compiled ??= compile());
  pending.catch(() => {
    if (compiled === pending) compiled = undefined;
  });
  const { loader, module } = await pending;
  // The loader has no way to hear of a failed instantiation: it is raced here instead.
  let failed: (error: unknown) => void = () => undefined;
  const failure = new Promise<never>((_, reject) => {
    failed = reject;
  });
  return Promise.race([
    loader({
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(module, imports).then((instance) => done(instance, module), failed);
        return {};
      },
    }),
    failure,
  ]);
}
