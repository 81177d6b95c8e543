#!/usr/bin/env node
// The checks catalogue page's tree: 2,000 typical checks in 40 families over 12 device categories
// (a tenth without category) cached in the WebAssembly core's stores, built by
// `typicalCheckTreeView` as the page builds it on each change of those stores, then built and
// filtered by a label fragment as the label filter does on each change. Goal: each under 10 ms.
// The wall time of each call (arguments and answer through JSON included) and its CPU time.
//   node bench/check_tree_bench.mjs [wasm dir]   (default: build-wasm/wasm)
import os from 'node:os';
import { loadWasmCore } from './wasm_core.mjs';

const { call } = await loadWasmCore();

const WORDS = ['Pression', 'Tirage', 'Étanchéité', 'Combustion', 'Débit', 'Température', 'Allumage', 'Ventilation', 'Évacuation', 'Sécurité'];
const families = Array.from({ length: 40 }, (_, i) => ({ Id: `F${i}`, Label: `Famille ${String(i).padStart(2, '0')}` }));
const categories = Array.from({ length: 12 }, (_, i) => ({ Id: `K${i}`, Label: `Catégorie ${i}` }));
const checks = Array.from({ length: 2000 }, (_, i) => ({
  Id: `T${i}`, CheckFamilyId: `F${i % 40}`, DeviceCategoryId: i % 10 === 0 ? null : `K${i % 12}`,
  Label: `${WORDS[i % WORDS.length]} ${WORDS[(i * 7) % WORDS.length].toLowerCase()} n° ${i}`, Position: `a${String(Math.floor(i / 40)).padStart(3, '0')}`,
}));
const display = { scopes: [] };
const texts = { allCategories: 'Toutes les catégories', unavailable: 'Introuvable' };

function measure(run) {
  const times = [];
  const cpu = [];
  let value;
  for (let i = 0; i < 31; i++) {
    const c0 = process.cpuUsage();
    const t0 = performance.now();
    value = run();
    times.push(performance.now() - t0);
    const c = process.cpuUsage(c0);
    cpu.push((c.user + c.system) / 1000);
  }
  const first = times.shift();
  cpu.shift();
  times.sort((a, b) => a - b);
  cpu.sort((a, b) => a - b);
  return { value, first, median: times[15], max: times[times.length - 1], cpu: cpu[15] };
}

call('loadRecords', 'checkFamily', families);
call('loadRecords', 'deviceCategory', categories);
call('loadRecords', 'typicalCheck', checks);
const build = measure(() => call('typicalCheckTreeView', display, texts));
const tree = build.value;
const filter = measure(() => call('typicalCheckTreeView', display, texts, { familyIds: [], categoryIds: [], label: 'press' }));
const both = measure(() => call('typicalCheckTreeView', display, texts, { familyIds: ['F2', 'F6'], categoryIds: [], label: 'étanch' }));
const f = (m) => `first ${m.first.toFixed(2)} ms, median ${m.median.toFixed(2)} ms, max ${m.max.toFixed(2)} ms (median CPU time ${m.cpu.toFixed(2)} ms)`;
console.log(`Checks catalogue tree, 2,000 checks in 40 families in WebAssembly, load ${os.loadavg()[0].toFixed(1)}`);
console.log(`build (${tree.length} nodes): ${f(build)}`);
console.log(`built and filtered by label "press" (${filter.value.length} nodes kept): ${f(filter)}`);
console.log(`built and filtered by two families and "étanch" (${both.value.length} nodes kept): ${f(both)}`);
