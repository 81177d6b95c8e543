// Loads the WebAssembly core in the page once: the .wasm bytes are fetched here and handed
// to the loader, so the loader never guesses a path of its own.
import createVorlaneCore from 'vorlane-core-wasm/vorlane_core.mjs';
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

async function instantiate(): Promise<void> {
  const response = await fetch(wasmUrl);
  if (!response.ok) throw new Error(`WebAssembly core not loaded: ${wasmUrl} answered ${response.status}`);
  const wasmBinary = await response.arrayBuffer();
  attachCore(await createVorlaneCore({ wasmBinary }));
}
