#!/usr/bin/env node
// The checks tab of an appointment on a site of 200 devices (four categories) whose
// intervention type asks 30 questions (a quarter without category), half the questions
// answered, through the WebAssembly core: `composeStoredAppointmentCheckGrid` over the records
// the core's stores hold (as the tab calls it on each change of the check store: only the id
// crosses the binding), beside `composeAppointmentCheckGrid` given every record as input; then
// what the tab runs after one answer changed in the check store: the core's answer of the groups
// that changed since the grid the tab holds (`composeStoredAppointmentCheckGridChanges`),
// merged into that grid, counting the item objects that are new (the cards that draw again).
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
const sameValues = (a, b) => a.length === b.length && a.every((v, i) => v.label === b[i].label && v.isAlert === b[i].isAlert);
const same = (a, b) =>
  a.definitionId === b.definitionId && a.checkId === b.checkId && a.deviceId === b.deviceId && a.label === b.label &&
  a.currentValue === b.currentValue && a.isAlert === b.isAlert && a.isObsolete === b.isObsolete && sameValues(a.values, b.values);
function reuse(previous, next) {
  let fresh = 0;
  const before = new Map(previous.groups.map((g) => [g.deviceId ?? '', g]));
  const groups = next.groups.map((g) => {
    const old = before.get(g.deviceId ?? '');
    return { ...g, items: g.items.map((item, i) => (old && old.items[i] && same(old.items[i], item) ? old.items[i] : (fresh++, item))) };
  });
  return { grid: { ...next, groups }, fresh };
}

// The stores as the tab finds them once the sheet has loaded its records.
call('loadRecords', 'appointment', [{ Id: 'A1', InterventionTypeId: 'T1', SiteClientId: 'SC1', DeviceId: null }]);
call('loadRecords', 'siteClient', [{ Id: 'SC1', SiteId: 'S1' }]);
call('loadRecords', 'device', devices.map((d) => ({ ...d, SiteId: 'S1' })));
call('loadRecords', 'interventionCheck', interventionChecks);
call('loadRecords', 'interventionCheckValue', interventionCheckValues);
call('loadRecords', 'check', savedChecks);

function median(run) {
  const times = [];
  let out;
  for (let i = 0; i < 31; i++) {
    const t0 = performance.now();
    out = run();
    times.push(performance.now() - t0);
  }
  const first = times.shift();
  times.sort((x, y) => x - y);
  return { out, first, median: times[15], max: times[times.length - 1] };
}
const line = (r) => `first ${r.first.toFixed(2)} ms, median ${r.median.toFixed(2)} ms, max ${r.max.toFixed(2)} ms`;

console.log(`Checks grid, 200 devices x 30 definitions in WebAssembly, load ${os.loadavg()[0].toFixed(1)}`);
const passed = median(() => call('composeAppointmentCheckGrid', input(savedChecks)));
// Each definition's values come once: they go back on the items where they stand, as the tab
// does (the answer was just parsed).
const NO_VALUES = [];
const putValues = (g, values) => {
  for (const item of g.items) item.values = (item.definitionId && values[item.definitionId]) || NO_VALUES;
  return { deviceId: g.deviceId, items: g.items };
};
const withValues = ({ valuesByDefinition, groups, ...rest }) => ({ ...rest, groups: groups.map((g) => putValues(g, valuesByDefinition)) });
const stored = median(() => withValues(call('composeStoredAppointmentCheckGrid', 'A1')));
const grid = stored.out;
const items = grid.groups.reduce((n, g) => n + g.items.length, 0);
const sorted = (grid) => JSON.stringify(grid, (k, v) => (v && typeof v === 'object' && !Array.isArray(v) ? Object.fromEntries(Object.entries(v).sort(([a], [b]) => (a < b ? -1 : 1))) : v));
if (sorted(passed.out) !== sorted(grid)) throw new Error('the two grids differ');
console.log(`compose from the stores (${grid.groups.length} groups, ${items} items): ${line(stored)}`);
console.log(`compose from the records passed in:                ${line(passed)}`);
// The tab's path: the whole grid once, then after each answer only the groups that changed.
const { applyChanges } = (() => {
  const withGroupValues = putValues;
  return {
    applyChanges(previous, answer, values) {
      const rest = { deviceCategoryIds: answer.deviceCategoryIds, hasInterventionGroup: answer.hasInterventionGroup };
      if (answer.full || !previous) return { ...rest, groups: answer.groups.map((g) => withGroupValues(g, values)) };
      const changed = new Map(answer.groups.map((g) => [g.deviceId ?? '', g]));
      const held = new Map(previous.groups.map((g) => [g.deviceId ?? '', g]));
      return { ...rest, groups: answer.deviceIds.map((id) => (changed.has(id ?? '') ? withGroupValues(changed.get(id ?? ''), values) : held.get(id ?? ''))) };
    },
  };
})();
const firstAnswer = call('composeStoredAppointmentCheckGridChanges', 'A1', null);
let held = applyChanges(null, firstAnswer, firstAnswer.valuesByDefinition);
let version = firstAnswer.version;
if (sorted(held) !== sorted(grid)) throw new Error('the whole answer differs from the grid');
const edits = [];
let drawn = 0;
for (let e = 0; e < 31; e++) {
  const answered = savedChecks[(e * 37) % savedChecks.length];
  const value = e % 2 ? 'Conforme' : 'Non conforme';
  call('updateItemLocally', 'check', answered.Id, { Value: value, IsAlert: value === 'Non conforme' });
  const t0 = performance.now();
  const answer = call('composeStoredAppointmentCheckGridChanges', 'A1', version);
  const next = reuse(held, applyChanges(held, answer, firstAnswer.valuesByDefinition));
  edits.push(performance.now() - t0);
  if (answer.full) throw new Error('an answer changed only the checks, yet the whole grid came');
  version = answer.version;
  held = next.grid;
  drawn = next.fresh;
}
if (sorted(held) !== sorted(withValues(call('composeStoredAppointmentCheckGrid', 'A1')))) throw new Error('the merged grid differs from the whole one');
const firstEdit = edits.shift();
edits.sort((x, y) => x - y);
console.log(`one answer changed, the changed groups answered and merged: first ${firstEdit.toFixed(2)} ms, median ${edits[15].toFixed(2)} ms, max ${edits[edits.length - 1].toFixed(2)} ms, ${drawn} card(s) drawn again of ${items}`);
