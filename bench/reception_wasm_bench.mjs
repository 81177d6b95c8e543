#!/usr/bin/env node
// One edit of a 500-line supplier order reception in the WebAssembly core, as the reception
// dialog runs it: the edited row recomputed (`receptionRow`), then the amount received over
// every row (`receptionReceivedTotal`), the rows crossing the binding as the dialog sends them.
//   node bench/reception_wasm_bench.mjs [wasm dir]   (default: build-wasm/wasm)
import os from 'node:os';
import { loadWasmCore } from './wasm_core.mjs';

const { call } = await loadWasmCore();
const rows = Array.from({ length: 500 }, (_, i) => ({ received: (i % 5) + 1, price: 7.25 + (i % 13) * 1.5 }));

const times = [];
let total = 0;
for (let edit = 0; edit < 201; edit++) {
  const t0 = performance.now();
  const row = call('receptionRow', 4, (edit % 6) - 1);
  rows[edit % 500] = { received: row.received, price: rows[edit % 500].price };
  total = call('receptionReceivedTotal', rows);
  times.push(performance.now() - t0);
}
const first = times.shift();
times.sort((a, b) => a - b);
const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
console.log(`Reception of 500 lines, one edit in WebAssembly, load ${os.loadavg()[0].toFixed(1)}`);
console.log(`first ${first.toFixed(3)} ms, median ${at(0.5).toFixed(3)} ms, p90 ${at(0.9).toFixed(3)} ms, max ${times[times.length - 1].toFixed(3)} ms (total ${total})`);
