#!/usr/bin/env node
// The planning's resources and events for one day of 500 appointments over 60 technicians, each
// appointment with two support technicians (1,500 events in all) and ten intervention types:
// `planningResourcesAndEvents` over the records the core's stores hold, as the page calls it on
// every change (only the query crosses the binding; the answer's JSON comes back), in the
// WebAssembly core and in the native core through corectl (a line on its standard input, the
// answer read back: the pipe's round trip is in the native figure). Then what the page asks for
// after a drop instead: planningAppointmentEvents of the moved appointment.
//   node bench/planning_bench.mjs [wasm dir] [corectl]   (defaults: build-wasm/wasm, the benchmarks' tree's corectl)
import { spawn } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { benchProgram } from './bench_tree.mjs';
import { loadWasmCore } from './wasm_core.mjs';

const corectlPath = process.argv[3] ? path.resolve(process.argv[3]) : benchProgram('corectl');
const DAY = '2026-03-10';
const TECHNICIANS = 60;
const APPOINTMENTS = 500;
const RUNS = 40;

const technicians = Array.from({ length: TECHNICIANS }, (_, i) => ({ Id: `T${i}`, Name: `Technicien ${String(i).padStart(2, '0')}`, DisplayOrder: i % 7 }));
const interventionTypes = Array.from({ length: 10 }, (_, i) => ({ Id: `IT${i}`, Label: `Type ${i}`, Color: (i * 1234567) % 0xffffff }));
const appointments = Array.from({ length: APPOINTMENTS }, (_, i) => {
  const minutes = 8 * 60 + ((i * 37) % (9 * 60));
  const hh = String(Math.floor(minutes / 60)).padStart(2, '0');
  const mm = String(minutes % 60).padStart(2, '0');
  const endMinutes = minutes + 60;
  return {
    Id: `A${i}`, AppointmentNumber: `RDV-${i}`, TechnicianId: i % 25 === 0 ? null : `T${i % TECHNICIANS}`, InterventionTypeId: `IT${i % 10}`,
    StartDatetime: `${DAY}T${hh}:${mm}:00`, EndDatetime: `${DAY}T${String(Math.floor(endMinutes / 60)).padStart(2, '0')}:${mm}:00`, Duration: '01:00:00',
  };
});
const supports = appointments.flatMap((a, i) => [1, 2].map((k) => ({ Id: `S${i}-${k}`, AppointmentId: a.Id, TechnicianId: `T${(i + 7 * k) % TECHNICIANS}` })));
const loads = [['technician', technicians], ['interventionType', interventionTypes], ['appointment', appointments], ['interventionSupportTechnician', supports]];
const query = { viewMode: 'resourceDay', currentDate: DAY, slotDuration: '00:30:00' };

const stats = (times) => {
  const s = [...times].sort((a, b) => a - b);
  return { median: s[Math.floor(s.length / 2)], p90: s[Math.floor(s.length * 0.9)], max: s[s.length - 1] };
};
const ms = (v) => `${v.toFixed(2)} ms`;

// WebAssembly.
const { call } = await loadWasmCore(process.argv[2]);
for (const [store, rows] of loads) call('loadRecords', store, rows);
let answer = call('planningResourcesAndEvents', query);
const counts = `${answer.resources.length} resources, ${answer.events.length} events`;
const wasmTimes = [];
for (let i = 0; i < RUNS; ++i) {
  const t0 = performance.now();
  answer = call('planningResourcesAndEvents', query);
  wasmTimes.push(performance.now() - t0);
}
// After a drop the page asks for the moved appointment's events alone (and the order of all shown).
const moved = ['A7'];
const changedTimes = [];
for (let i = 0; i < RUNS; ++i) {
  const t0 = performance.now();
  call('planningAppointmentEvents', query, moved);
  changedTimes.push(performance.now() - t0);
}

// Native, through corectl.
const child = spawn(corectlPath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
const lines = readline.createInterface({ input: child.stdout });
const waiting = [];
lines.on('line', (line) => waiting.shift()(line));
const send = (op, args) =>
  new Promise((resolve, reject) => {
    waiting.push((line) => {
      const a = JSON.parse(line);
      if (a.ok === false) reject(new Error(`${op}: ${line.slice(0, 200)}`));
      else resolve(a);
    });
    child.stdin.write(`${JSON.stringify({ op, args })}\n`);
  });
for (const [store, rows] of loads) await send('loadRecords', [store, rows]);
const first = await send('planningResourcesAndEvents', [query]);
const nativeCounts = `${first.result.resources.length} resources, ${first.result.events.length} events`;
const nativeTimes = [];
for (let i = 0; i < RUNS; ++i) {
  const t0 = performance.now();
  await send('planningResourcesAndEvents', [query]);
  nativeTimes.push(performance.now() - t0);
}
const nativeChangedTimes = [];
for (let i = 0; i < RUNS; ++i) {
  const t0 = performance.now();
  await send('planningAppointmentEvents', [query, moved]);
  nativeChangedTimes.push(performance.now() - t0);
}
const ping = [];
for (let i = 0; i < RUNS; ++i) {
  const t0 = performance.now();
  await send('planningRangeOf', [DAY, 'resourceDay']);
  ping.push(performance.now() - t0);
}
child.stdin.end();

const w = stats(wasmTimes);
const n = stats(nativeTimes);
const p = stats(ping);
console.log(`planning: ${APPOINTMENTS} appointments × ${TECHNICIANS} technicians, 2 support technicians each — ${counts} (native: ${nativeCounts})`);
console.log(`  WebAssembly planningResourcesAndEvents: median ${ms(w.median)}, p90 ${ms(w.p90)}, max ${ms(w.max)}  (budget 60 ms)`);
console.log(`  native (corectl) planningResourcesAndEvents: median ${ms(n.median)}, p90 ${ms(n.p90)}, max ${ms(n.max)}  (budget 20 ms; a pipe round trip of a tiny op: median ${ms(p.median)})`);
const wc = stats(changedTimes);
const nc = stats(nativeChangedTimes);
console.log(`  after a drop, planningAppointmentEvents of the moved appointment: WebAssembly median ${ms(wc.median)}, p90 ${ms(wc.p90)}; native (corectl) median ${ms(nc.median)}, p90 ${ms(nc.p90)}`);
console.log(`  load ${os.loadavg().map((v) => v.toFixed(2)).join(' ')}, ${os.cpus().length} CPUs`);
