// Loads the WebAssembly core in the page once. The .wasm file is compiled while it downloads
// (streaming compilation, when it is served as application/wasm) and its JavaScript loader is
// fetched beside it, so neither waits for the other nor holds up the page's first frame; the
// loader is handed the compiled module and never fetches anything of its own.
import wasmUrl from 'vorlane-core-wasm/vorlane_core.wasm?url';
import { attachCore } from './callCore';

let loading: Promise<void> | undefined;

export function loadCore(): Promise<void> {
  loading ??= instantiate().catch((error: unknown) => {
    // A failed load may be retried, e.g. after a network fault.
    loading = undefined;
    throw error;
  });
  return loading;
}

async function compile(): Promise<WebAssembly.Module> {
  const response = await fetch(wasmUrl);
  if (!response.ok) throw new Error(`WebAssembly core not loaded: ${wasmUrl} answered ${response.status}`);
  // Streaming compilation refuses any other type: a server that labels the file otherwise
  // still gets the core, compiled once it has arrived.
  const streams = typeof WebAssembly.compileStreaming === 'function' && response.headers.get('Content-Type')?.split(';')[0]?.trim() === 'application/wasm';
  return streams ? WebAssembly.compileStreaming(response) : WebAssembly.compile(await response.arrayBuffer());
}

async function instantiate(): Promise<void> {
  const [{ default: createVorlaneCore }, compiled] = await Promise.all([import('vorlane-core-wasm/vorlane_core.mjs'), compile()]);
  // The loader learns of a failed instantiation only through this hook: it is raced, so the
  // load fails instead of waiting for ever.
  let failed!: (error: unknown) => void;
  const failure = new Promise<never>((_, reject) => (failed = reject));
  const core = await Promise.race([
    createVorlaneCore({
      instantiateWasm(imports: WebAssembly.Imports, done: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) {
        WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled), failed);
        return {};
      },
    }),
    failure,
  ]);
  attachCore(core);
}
