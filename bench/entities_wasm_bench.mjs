#!/usr/bin/env node
// Checking 10,000 Appointment records through the WebAssembly core's operation table, one
// `call("checkSchema", ...)` per record as the page would. The same loop over an operation
// that only parses its arguments gives the share of the JSON crossing.
//   node bench/entities_wasm_bench.mjs [wasm dir]   (default: build-wasm/wasm)
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const dir = path.resolve(process.argv[2] ?? path.join(root, 'build-wasm/wasm'));
const factory = (await import(pathToFileURL(path.join(dir, 'vorlane_core.mjs')).href)).default;
const core = await factory({ wasmBinary: await readFile(path.join(dir, 'vorlane_core.wasm')) });

function call(op, args) {
  const answer = JSON.parse(core.call(op, JSON.stringify(args)));
  if (!answer.ok) throw new Error(`${op}: ${answer.error.message}`);
  return answer.value;
}

const { schema } = call('getModelSchemaEntry', ['appointment']);
const id = (i, k) => `0190a1b2-c3d4-7${String(k).padStart(3, '0').slice(-3)}-8a9b-${String(i).padStart(12, '0')}`;
function valid(field, i, k) {
  switch (field.kind) {
    case 'text': return field.pattern ? null : `Texte ${i}`;
    case 'date': return '2024-05-01T08:30:00';
    case 'time': return '08:30';
    case 'email': return 'technicien.nord@chauffage-exemple.fr';
    case 'url': return 'https://exemple.fr/rdv';
    case 'number': return field.min ?? 12.5 + i;
    case 'boolean': return i % 2 === 0;
    case 'uuid': case 'guid': return id(i, k);
    case 'enum': return 'P';
    default: return null;
  }
}
const records = Array.from({ length: 10000 }, (_, i) =>
  Object.fromEntries(schema.fields.map((f, k) => [f.name, valid(f, i, k)])));
if (call('checkSchema', ['appointment', records[0]]).length !== 0) throw new Error('bench records are not valid');

function time(label, op) {
  let best = Infinity;
  for (let round = 0; round < 5; round++) {
    const start = performance.now();
    for (const record of records) core.call(op, JSON.stringify(['appointment', record]));
    best = Math.min(best, performance.now() - start);
  }
  console.log(`${label}: ${best.toFixed(1)} ms for ${records.length} records of ${schema.fields.length} fields (best of 5)`);
  return best;
}
const total = time('checkSchema through the binding', 'checkSchema');
const crossing = time('argument crossing only (hasModelSchema)', 'hasModelSchema');
console.log(`checking itself: about ${(total - crossing).toFixed(1)} ms`);
