#!/usr/bin/env node
// The column catalogues through the WebAssembly core as a fresh page meets them: every one of
// the 110 catalogues loaded (`loadRawCatalog`, JSON across the binding) and every relation
// chain resolved once (`buildRelationChains`). Each round instantiates a new module, so the
// chains are computed, not read from the cache; the best of five rounds is kept. The same
// calls again in the same module show the cached answers, then the configurator's offer of
// the appointments (the largest catalogue).
//   node bench/catalogues_wasm_bench.mjs [wasm dir]   (default: build-wasm/wasm)
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const dir = path.resolve(process.argv[2] ?? path.join(root, 'build-wasm/wasm'));
const factory = (await import(pathToFileURL(path.join(dir, 'vorlane_core.mjs')).href)).default;
const wasmBinary = await readFile(path.join(dir, 'vorlane_core.wasm'));

function caller(core) {
  return (op, args) => {
    const answer = JSON.parse(core.call(op, JSON.stringify(args)));
    if (!answer.ok) throw new Error(`${op}: ${answer.error.message}`);
    return answer.value;
  };
}

function loadAll(call, names) {
  let columns = 0;
  let chains = 0;
  for (const name of names) {
    columns += call('loadRawCatalog', [name]).columns.length;
    chains += Object.keys(call('buildRelationChains', [name])).length;
  }
  return { columns, chains };
}

let best = Infinity;
let cached = Infinity;
let firstOffer = Infinity;
let offer = Infinity;
let counts;
for (let round = 0; round < 5; round++) {
  const call = caller(await factory({ wasmBinary }));
  const names = call('catalogueNames', []);
  let start = performance.now();
  counts = loadAll(call, names);
  best = Math.min(best, performance.now() - start);
  start = performance.now();
  loadAll(call, names);
  cached = Math.min(cached, performance.now() - start);
  // The first offer also registers the label tables, which the page does once at start.
  start = performance.now();
  call('configuratorOffer', ['appointment', 'fr']);
  firstOffer = Math.min(firstOffer, performance.now() - start);
  start = performance.now();
  const offered = call('configuratorOffer', ['appointment', 'fr']).length;
  offer = Math.min(offer, performance.now() - start);
  counts.offered = offered;
}
console.log(`every catalogue loaded and every chain resolved once: ${best.toFixed(1)} ms ` +
    `(${counts.columns} columns, ${counts.chains} chains; best of 5 fresh modules)`);
console.log(`the same again, chains from the cache: ${cached.toFixed(1)} ms`);
console.log(`configurator offer of the appointments: ${offer.toFixed(1)} ms (${counts.offered} columns; ` +
    `${firstOffer.toFixed(1)} ms the first time, label tables included)`);
