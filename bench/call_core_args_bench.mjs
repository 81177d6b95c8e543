#!/usr/bin/env node
// The cost of handing a call's arguments to the WebAssembly core: the JSON text as a string
// (`call`, which the binding's glue measures and copies character by character in JavaScript)
// against the same text as the bytes TextEncoder writes (`callWithArgBytes`), for arguments
// from a few bytes to 100 kB, in plain ASCII and in accented French. The operation only reads
// its arguments (`hasModelSchema`), so the figures are the crossing and the core's JSON read.
// Then the page's console forwarding after a change, when the core has logged nothing.
//   node bench/call_core_args_bench.mjs [wasm dir]   (default: build-wasm/wasm)
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const dir = path.resolve(process.argv[2] ?? path.join(root, 'build-wasm/wasm'));
const factory = (await import(pathToFileURL(path.join(dir, 'vorlane_core.mjs')).href)).default;
const core = await factory({ wasmBinary: await readFile(path.join(dir, 'vorlane_core.wasm')) });
const encoder = new TextEncoder();
const hasBytes = typeof core.callWithArgBytes === 'function';

// Microseconds per call, best of 7 rounds of at least ~20 ms each.
function perCall(fn) {
  let calls = 1;
  for (let t = 0; t < 20; calls *= 2) {
    const start = performance.now();
    for (let i = 0; i < calls; i++) fn();
    t = performance.now() - start;
  }
  let best = Infinity;
  for (let round = 0; round < 7; round++) {
    const start = performance.now();
    for (let i = 0; i < calls; i++) fn();
    best = Math.min(best, (performance.now() - start) / calls);
  }
  return best * 1000;
}

const op = 'hasModelSchema';
const sizes = [16, 64, 128, 256, 512, 1024, 4096, 16384, 102400];
console.log(`module: ${dir}${hasBytes ? '' : ' (no callWithArgBytes)'}`);
console.log('characters  text      string µs  bytes µs  bytes/string');
for (const [kind, unit] of [['ascii', 'chaudiere gaz '], ['accents', 'chaudière à gaz été ']]) {
  for (const size of sizes) {
    const text = unit.repeat(Math.ceil(size / unit.length)).slice(0, Math.max(1, size - 12));
    const json = JSON.stringify(['appointment', text]);
    if (hasBytes && core.callWithArgBytes(op, encoder.encode(json)) !== core.call(op, json)) throw new Error('answers differ');
    const viaString = perCall(() => core.call(op, json));
    const viaBytes = hasBytes ? perCall(() => core.callWithArgBytes(op, encoder.encode(json))) : NaN;
    console.log(`${String(json.length).padStart(10)}  ${kind.padEnd(8)}  ${viaString.toFixed(2).padStart(9)}  ${viaBytes.toFixed(2).padStart(8)}  ${(viaBytes / viaString).toFixed(2).padStart(12)}`);
  }
}

// After every change the page applies it forwards the core's console: the call through the
// operation table against the count the binding answers.
core.call('loadRecords', JSON.stringify(['advice', [{ Id: 'q1', Name: 'Devis' }]]));
core.call('consoleMessages', '[]');
const asking = perCall(() => JSON.parse(core.call('consoleMessages', JSON.stringify([]))));
console.log(`console forwarding with nothing logged: consoleMessages call ${asking.toFixed(2)} µs` +
  (typeof core.consoleMessageCount === 'function' ? `, consoleMessageCount ${perCall(() => core.consoleMessageCount()).toFixed(3)} µs` : ''));
