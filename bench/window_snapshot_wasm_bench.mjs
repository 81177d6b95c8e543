#!/usr/bin/env node
// The snapshot a starting detached window takes over from the main window, along the page's
// own path, with two WebAssembly cores as the two windows: the main window holds 20,000
// cached clients (50 of them edited, so with their pre-change copies); the snapshot is built
// by its core as bytes the page never reads, copied as the broadcast channel copies the
// message holding them, handed to the detached window's core (records, change sets,
// pre-change copies and findings taken as they are) and the changes read back for that
// window's page. Best and median of 7 runs.
//   node bench/window_snapshot_wasm_bench.mjs [wasm dir] [records]   (defaults: build-wasm/wasm, 20000)
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const dir = path.resolve(process.argv[2] ?? path.join(root, 'build-wasm/wasm'));
const count = Number(process.argv[3] ?? 20_000);
const factory = (await import(pathToFileURL(path.join(dir, 'vorlane_core.mjs')).href)).default;
const wasmBinary = await readFile(path.join(dir, 'vorlane_core.wasm'));

async function windowCore(label) {
  const core = await factory({ wasmBinary });
  const call = (op, ...args) => {
    const answer = JSON.parse(core.call(op, JSON.stringify(args)));
    if (!answer.ok) throw new Error(`${op}: ${answer.error.message}`);
    return answer.value;
  };
  call('setLanguage', 'fr');
  call('setWindowLabel', label);
  return { core, call };
}

const hex = (n, width) => n.toString(16).padStart(width, '0');
const uuid = (i) => `${hex(i, 8)}-0000-4000-8000-${hex(i * 7919, 12).slice(-12)}`;
function client(i) {
  return {
    Id: uuid(i),
    Code: `CL${String(i).padStart(6, '0')}`,
    Name: `Client ${i}`,
    FirstName: `Prénom ${i % 97}`,
    Email: `client${i}@exemple.fr`,
    Phone: `04 7${i % 10} ${String(i % 100).padStart(2, '0')} 12 34`,
    Mobile: `06 1${i % 10} ${String(i % 100).padStart(2, '0')} 56 78`,
    CommentAboutClient: i % 3 === 0 ? 'Rappeler avant passage' : null,
    CreationDate: `2019-${String((i % 12) + 1).padStart(2, '0')}-1${i % 10}`,
    IsProspect: i % 5 === 0,
    IsArchived: false,
    AgencyId: uuid(900_000 + (i % 4)),
    ClientTypeId: uuid(910_000 + (i % 3)),
  };
}

const main = await windowCore('main');
main.call('loadRecords', 'client', Array.from({ length: count }, (_, i) => client(i)));
main.call('setKnownTotalItems', 'client', count);
for (let i = 0; i < 50; i++) main.call('updateItemLocally', 'client', uuid(i * 397), { CommentAboutClient: `Modifié ${i}` });
main.findings = (JSON.parse(main.core.takeChanges()).stores.find((d) => d.entity === 'client').validation ?? []).length;

const runs = [];
let records = 0;
let bytes = 0;
for (let run = 0; run < 7; run++) {
  const detached = await windowCore('detached-1');
  const t0 = performance.now();
  const snapshot = main.core.buildWindowSnapshotBytes();
  const t1 = performance.now();
  const received = structuredClone({ type: 'store-snapshot', payload: { targetIndex: 1, snapshot: { core: snapshot, log: [] } } }).payload.snapshot;
  const t2 = performance.now();
  const applied = JSON.parse(detached.core.applyWindowSnapshotBytes(received.core));
  if (!applied.ok) throw new Error(`applyWindowSnapshotBytes: ${applied.error.message}`);
  const changes = JSON.parse(detached.core.takeChanges());
  const t3 = performance.now();
  runs.push({ build: t1 - t0, copy: t2 - t1, apply: t3 - t2, total: t3 - t0 });
  const delta = changes.stores.find((d) => d.entity === 'client');
  records = delta.upserted.length;
  const modified = detached.call('modifiedItemIds', 'client').length;
  const findings = (delta.validation ?? []).length;
  if (records !== count || modified !== 50 || findings !== main.findings)
    throw new Error(`detached window got ${records} records, ${modified} modified, ${findings} with findings`);
  bytes = snapshot.length;
}

const stat = (key) => {
  const values = runs.map((r) => r[key]).sort((a, b) => a - b);
  return `best ${values[0].toFixed(1)} ms, median ${values[3].toFixed(1)} ms`;
};
console.log(`window snapshot of ${records} cached clients (50 edited, ${main.findings} with findings), WebAssembly core, ${(bytes / 1e6).toFixed(1)} MB:`);
console.log(`  built by the main window's core:        ${stat('build')}`);
console.log(`  copied as the broadcast channel does:   ${stat('copy')}`);
console.log(`  applied in the detached window (+delta): ${stat('apply')}`);
console.log(`  total:                                   ${stat('total')}`);
