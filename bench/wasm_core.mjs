// The WebAssembly core for the Node benches, loaded from a build directory (the command line's
// first argument, default build-wasm/wasm) and called as the page calls it: `call(op, ...args)`
// gives the answer's value and throws on a refused one.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export async function loadWasmCore(dirArg = process.argv[2]) {
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
  const dir = path.resolve(dirArg ?? path.join(root, 'build-wasm/wasm'));
  const factory = (await import(pathToFileURL(path.join(dir, 'vorlane_core.mjs')).href)).default;
  const core = await factory({ wasmBinary: await readFile(path.join(dir, 'vorlane_core.wasm')) });
  const call = (op, ...args) => {
    const answer = JSON.parse(core.call(op, JSON.stringify(args)));
    if (!answer.ok) throw new Error(`${op}: ${answer.error.message}`);
    return answer.value;
  };
  return { core, call };
}
