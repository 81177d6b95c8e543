#!/usr/bin/env node
// The checks tab of an appointment on a site of 200 devices (four categories) whose
// intervention type asks 30 questions (a quarter without category): `composeAppointmentCheckGrid`
// through the WebAssembly core, as the tab calls it on each change of the check store, with
// half the questions answered; then the tab's reuse of the previous grid after one answer
// changed, counting the item objects that are new (the cards that draw again).
//   node bench/appointment_checks_bench.mjs [wasm dir]   (default: build-wasm/wasm)
import os from 'node:os';
import { loadWasmCore } from './wasm_core.mjs';

const { call } = await loadWasmCore();

const CATEGORIES = ['CAT-A', 'CAT-B', 'CAT-C', 'CAT-D'];
const devices = Array.from({ length: 200 }, (_, i) => ({ Id: `D${i}`, DeviceCategoryId: CATEGORIES[i % 4], Obsolete: false }));
const interventionChecks = Array.from({ length: 30 }, (_, i) => ({
  Id: `IC${i}`, Label: `Contrôle ${i}`, Position: `a${String(i).padStart(2, '0')}`, InterventionTypeId: 'T1',
  DeviceCategoryId: i % 4 === 0 ? null : CATEGORIES[i % 4],
}));
const interventionCheckValues = interventionChecks.flatMap((c, i) =>
  i % 3 === 0 ? [] : [{ Id: `${c.Id}-1`, InterventionCheckId: c.Id, Label: 'Conforme', Position: 'a0', IsAlert: false }, { Id: `${c.Id}-2`, InterventionCheckId: c.Id, Label: 'Non conforme', Position: 'a1', IsAlert: true }],
);
const savedChecks = [];
devices.forEach((d, k) =>
  interventionChecks.forEach((c, i) => {
    if (c.DeviceCategoryId === d.DeviceCategoryId && (k + i) % 2 === 0)
      savedChecks.push({ Id: `C${k}-${i}`, AppointmentId: 'A1', DeviceId: d.Id, Label: c.Label, Value: i % 3 === 0 ? '2,5' : 'Conforme', IsAlert: false, Order: 0 });
  }),
);
const input = (checks) => ({
  appointment: { Id: 'A1', InterventionTypeId: 'T1' }, devices, selectedDeviceId: null, interventionChecks, interventionCheckValues,
  savedChecks: checks, deletedInterventionCheckIds: [], deletedCheckIds: [],
});

// The tab's reuse: the previous objects wherever the content is equal (as AppointmentChecksTab does).
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
function reuse(previous, next) {
  let fresh = 0;
  const before = new Map(previous.groups.map((g) => [g.deviceId ?? '', g]));
  const groups = next.groups.map((g) => {
    const old = before.get(g.deviceId ?? '');
    return { ...g, items: g.items.map((item, i) => (old && old.items[i] && same(old.items[i], item) ? old.items[i] : (fresh++, item))) };
  });
  return { grid: { ...next, groups }, fresh };
}

const times = [];
let grid;
for (let i = 0; i < 31; i++) {
  const t0 = performance.now();
  grid = call('composeAppointmentCheckGrid', input(savedChecks));
  times.push(performance.now() - t0);
}
const first = times.shift();
times.sort((a, b) => a - b);
const items = grid.groups.reduce((n, g) => n + g.items.length, 0);
console.log(`Checks grid, 200 devices x 30 definitions in WebAssembly, load ${os.loadavg()[0].toFixed(1)}`);
console.log(`compose (${grid.groups.length} groups, ${items} items): first ${first.toFixed(2)} ms, median ${times[15].toFixed(2)} ms, max ${times[times.length - 1].toFixed(2)} ms`);
const changed = savedChecks.map((c, i) => (i === 7 ? { ...c, Value: 'Non conforme', IsAlert: true } : c));
const t0 = performance.now();
const { fresh } = reuse(grid, call('composeAppointmentCheckGrid', input(changed)));
console.log(`one answer changed: recomposed and compared in ${(performance.now() - t0).toFixed(2)} ms, ${fresh} card(s) drawn again of ${items}`);
