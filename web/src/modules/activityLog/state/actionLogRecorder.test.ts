// The recorder over sequences of store events: which entries each gives, how a cascade hangs
// together, and the grouped texts; then over events the WebAssembly core posts itself.
import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import type { StoreEvent } from '../../../core/coreTypes';
import { storeEventBus } from '../../../data/events/storeEventBus';
import { getAllStoreNames, getStoreByName } from '../../../data/stores/storeRegistry';
import type { ActionLogEntry } from '../utils/ActionLogEntry';
import { createActionLogRecorder } from './actionLogRecorder';
import { ACTIVITY_LOG_LIMIT, createActivityLog } from './createActivityLog';
import { describeForLog, isSecretField } from './installActionLogRecorder';
import * as coreOps from '../../../core/ops.generated';

function record(events: StoreEvent[]) {
  const log = createActivityLog({ slot: () => null });
  const warnings: string[] = [];
  const recorder = createActionLogRecorder({
    push: (e) => log.store.getState().push(e),
    describe: (entity, item) => {
      const i = item as { Name?: string };
      return i.Name ? `${entity}:${i.Name}` : undefined;
    },
    isSecret: isSecretField,
    warn: (w) => warnings.push(w),
  });
  for (const e of events) recorder.record(e);
  // Oldest first, each as [Id, ParentId, action, source, itemDisplay, rule, changes] for reading.
  const entries = [...log.store.getState().entries].reverse();
  return { entries, warnings, rows: entries.map((e: ActionLogEntry) => [e.Id, e.ParentId, e.action, e.source, e.itemDisplay, e.ruleName ?? null, e.changes ?? null]) };
}

const update = (id: string, before: object, updates: object, txnDepth = 0, entity = 'quotation', rule?: string): StoreEvent => ({
  kind: 'update', entity, id, before: { Id: id, ...before }, updates, txnDepth, ...(rule ? { ruleName: rule, triggerEntity: 'quotation', triggerField: 'Discount' } : {}),
});
const applied = (ruleName: string, txnDepth: number, changes: object[], targetEntity = 'quotation'): StoreEvent => ({
  kind: 'ruleApplied', ruleName, triggerEntity: 'quotation', triggerField: 'Discount', targetEntity, targetId: 'x', targetItem: { Id: 'x', Name: 'X' }, changes, txnDepth,
});
const item = (id: string, Name?: string) => ({ Id: id, ...(Name ? { Name } : {}) });

const CASES: [string, StoreEvent[], unknown[][]][] = [
  ['an edit to the current value records nothing', [update('q1', { Discount: 5 }, { Discount: 5 })], []],
  ['a user edit with its changed fields only', [update('q1', { Name: 'DUPONT', Discount: 5, Note: 'a' }, { Discount: 8, Note: 'a' })], [
    [1, null, 'update', 'user', 'quotation:DUPONT', null, [{ field: 'Discount', before: 5, after: 8 }]],
  ]],
  ['a first rule that triggers nothing, a second that triggers a third on another entity', [
    update('q1', { Discount: 5 }, { Discount: 8 }),
    applied('FirstRule', 1, [{ field: 'Total', before: 1, after: 2 }]),
    applied('SecondRule', 1, [{ field: 'Net', before: 1, after: 3 }]),
    applied('ThirdRule', 2, [{ field: 'Amount', before: 0, after: 3 }], 'invoice'),
  ], [
    [1, null, 'update', 'user', undefined, null, [{ field: 'Discount', before: 5, after: 8 }]],
    [2, 1, 'update', 'rule', 'quotation:X', 'FirstRule', [{ field: 'Total', before: 1, after: 2 }]],
    [3, 1, 'update', 'rule', 'quotation:X', 'SecondRule', [{ field: 'Net', before: 1, after: 3 }]],
    [4, 3, 'update', 'rule', 'invoice:X', 'ThirdRule', [{ field: 'Amount', before: 0, after: 3 }]],
  ]],
  ['a rule that changes nothing is not marked: what follows at that depth hangs under the previous entry of it', [
    update('q1', { Discount: 5 }, { Discount: 8 }),
    applied('Changes', 1, [{ field: 'Total', before: 1, after: 2 }]),
    applied('Marked', 2, [{ field: 'Net', before: 1, after: 3 }]),
    applied('Nothing', 2, []),
    applied('Deeper', 3, [{ field: 'Vat', before: 0, after: 1 }]),
  ], [
    [1, null, 'update', 'user', undefined, null, [{ field: 'Discount', before: 5, after: 8 }]],
    [2, 1, 'update', 'rule', 'quotation:X', 'Changes', [{ field: 'Total', before: 1, after: 2 }]],
    [3, 2, 'update', 'rule', 'quotation:X', 'Marked', [{ field: 'Net', before: 1, after: 3 }]],
    [4, 2, 'update', 'rule', 'quotation:X', 'Nothing', []],
    [5, 3, 'update', 'rule', 'quotation:X', 'Deeper', [{ field: 'Vat', before: 0, after: 1 }]],
  ]],
  ['an update made by a rule carries its name and hangs under the user edit', [
    update('q1', { Discount: 5 }, { Discount: 8 }),
    update('c1', { Name: 'DUPONT', Balance: 1 }, { Balance: 2 }, 1, 'client', 'ClientBalance'),
  ], [
    [1, null, 'update', 'user', undefined, null, [{ field: 'Discount', before: 5, after: 8 }]],
    [2, 1, 'update', 'rule', 'client:DUPONT', 'ClientBalance', [{ field: 'Balance', before: 1, after: 2 }]],
  ]],
  ['three reverted records: one root and three revert children', [
    { kind: 'revertAll', entity: 'client', items: [{ id: 'a', revertKind: 'modified', item: item('a', 'A') }, { id: 'b', revertKind: 'modified', item: item('b', 'B') }, { id: 'c', revertKind: 'modified', item: item('c') }] },
  ], [
    [1, null, 'revertAll', 'user', '3 éléments annulés', null, null],
    [2, 1, 'revert', 'user', 'client:A', null, null],
    [3, 1, 'revert', 'user', 'client:B', null, null],
    [4, 1, 'revert', 'user', '—', null, null],
  ]],
  ['a created, a deleted and a modified record reverted', [
    { kind: 'revertAll', entity: 'client', items: [{ id: 'a', revertKind: 'created', item: item('a', 'A') }, { id: 'b', revertKind: 'deleted', item: item('b', 'B') }, { id: 'c', revertKind: 'modified', item: item('c', 'C') }] },
  ], [
    [1, null, 'revertAll', 'user', '3 éléments annulés', null, null],
    [2, 1, 'revertCreate', 'user', 'client:A', null, null],
    [3, 1, 'undelete', 'user', 'client:B', null, null],
    [4, 1, 'revert', 'user', 'client:C', null, null],
  ]],
  ['one reverted record is one élément annulé', [{ kind: 'revertAll', entity: 'client', items: [{ id: 'a', revertKind: 'modified', item: null }] }], [
    [1, null, 'revertAll', 'user', '1 élément annulé', null, null],
    [2, 1, 'revert', 'user', '—', null, null],
  ]],
  ['one saved record; a save without entity is not recorded', [{ kind: 'saveAll', entity: 'client', count: 1 }, { kind: 'saveAll', entity: '', count: 4 }, { kind: 'saveAll', entity: 'site', count: 2 }], [
    [1, null, 'saveAll', 'user', '1 élément sauvegardé', null, null],
    [2, null, 'saveAll', 'user', '2 éléments sauvegardés', null, null],
  ]],
  ['store operations are roots of their own kind', ['create', 'delete', 'undelete', 'revertCreate', 'revert', 'save'].map((kind) => ({ kind, entity: 'site', id: 's1', item: item('s1', 'Nord') })),
    ['create', 'delete', 'undelete', 'revertCreate', 'revert', 'save'].map((kind, i) => [i + 1, null, kind, 'user', 'site:Nord', null, null])],
  ['hub changes; a change to a record not held here is not recorded', [
    { kind: 'ws', wsKind: 'update', entity: 'site', id: 's1', item: item('s1', 'Nord'), changes: [{ field: 'City', before: 'Lyon', after: 'Nice' }] },
    { kind: 'ws', wsKind: 'update-unknown', entity: 'site', id: 's9', item: null, changes: [{ field: 'City', after: 'Nice' }] },
    { kind: 'ws', wsKind: 'create', entity: 'site', id: 's2', item: item('s2', 'Sud'), changes: [] },
    { kind: 'ws', wsKind: 'delete', entity: 'site', id: 's3', item: item('s3', 'Est') },
  ], [
    [1, null, 'wsUpdate', 'websocket', 'site:Nord', null, [{ field: 'City', before: 'Lyon', after: 'Nice' }]],
    [2, null, 'wsCreate', 'websocket', 'site:Sud', null, null],
    [3, null, 'wsDelete', 'websocket', 'site:Est', null, null],
  ]],
  ['secrets are recorded as dots: a masked parameter, an accounting password', [
    update('p1', { Name: 'smtpPassword', Value: 'old' }, { Value: 'hunter2' }, 0, 'parameter'),
    update('p2', { Name: 'vatRate', Value: '20' }, { Value: '5.5' }, 0, 'parameter'),
    update('a1', { BatigestPassword: null }, { BatigestPassword: 's3cret' }, 0, 'agency'),
  ], [
    [1, null, 'update', 'user', 'parameter:smtpPassword', null, [{ field: 'Value', before: '••••', after: '••••' }]],
    [2, null, 'update', 'user', 'parameter:vatRate', null, [{ field: 'Value', before: '20', after: '5.5' }]],
    [3, null, 'update', 'user', undefined, null, [{ field: 'BatigestPassword', before: '••••', after: '••••' }]],
  ]],
  ['an event the recorder cannot read is dropped, the next recorded', [
    { kind: 'revertAll', entity: 'client', get items(): never { throw new Error('unreadable'); } },
    { kind: 'save', entity: 'site', id: 's1', item: null },
  ], [[1, null, 'save', 'user', undefined, null, null]]],
];

describe('the action log recorder', () => {
  it.each(CASES)('%s', (_, events, rows) => {
    expect(record(events).rows).toEqual(rows);
  });

  it('a missing parameter: its text, the console line, and the rule that asked for it', () => {
    const { entries, warnings } = record([{ kind: 'parameterMissing', name: 'fooKey' }, { kind: 'parameterMissing', name: 'barKey', ruleName: 'R', triggerEntity: 'quotation', triggerField: 'Discount' }]);
    expect(entries.map((e) => [e.entityName, e.itemId, e.itemDisplay, e.details, e.source, e.ruleName])).toEqual([
      ['parameter', 'fooKey', 'fooKey', 'Paramètre introuvable en base : fooKey', 'user', undefined],
      ['parameter', 'barKey', 'barKey', 'Paramètre introuvable en base : barKey', 'rule', 'R'],
    ]);
    expect(warnings).toEqual(['[parameter] Paramètre introuvable en base : fooKey', '[parameter] Paramètre introuvable en base : barKey']);
  });

  it('the 1,001st entry drops the oldest', () => {
    const { entries } = record(Array.from({ length: ACTIVITY_LOG_LIMIT + 1 }, (_, i) => ({ kind: 'save', entity: 'site', id: `s${i}`, item: null })));
    expect(entries).toHaveLength(ACTIVITY_LOG_LIMIT);
    expect([entries[0]!.itemId, entries.at(-1)!.itemId]).toEqual(['s1', `s${ACTIVITY_LOG_LIMIT}`]);
  });
});

describe('the recorder over the core\'s own events', () => {
  const ctx = useNodeCore(['depot']);

  it('an edit to the current value posts nothing to record; a change posts one user entry', async () => {
    ctx.server.table('depot', [{ Id: 'd1', Label: 'Central' }]);
    const depot = getStoreByName('depot')!;
    await depot.getAll();
    const events: StoreEvent[] = [];
    const stop = storeEventBus.subscribe((e) => events.push(e));
    depot.updateItemLocally('d1', { Label: 'Central' });
    depot.updateItemLocally('d1', { Label: 'Nord' });
    stop();
    expect(record(events).rows).toEqual([[1, null, 'update', 'user', undefined, null, [{ field: 'Label', before: 'Central', after: 'Nord' }]]]);
  });
});

describe('the log\'s record descriptions', () => {
  useNodeCore([]);

  it('read from the described fields alone as from the whole record, in every store, twice over', () => {
    const names = getAllStoreNames();
    expect(names.length).toBeGreaterThan(50);
    for (const entity of names) {
      const description = coreOps.getSchemaDescription(entity) ?? '';
      const fields = [...description.matchAll(/\$\{([A-Za-z0-9_]+)\}/g)].map((m) => m[1]!);
      const named = fields.length > 0 ? fields : description ? [description] : [];
      // Every named field set, one left out, unrelated fields and nested values beside them.
      const full: Record<string, unknown> = { Id: `${entity}-7`, Other: 3, Nested: { Name: 'inner' }, List: [1, 2] };
      named.forEach((f, i) => (full[f] = i === 1 ? null : `${f} de ${entity}`));
      const whole = coreOps.describeItem(entity, full) || undefined;
      expect(describeForLog(entity, full), entity).toBe(whole);
      expect(describeForLog(entity, { ...full }), `${entity} again`).toBe(whole);
      const changed = { ...full, [named[0] ?? 'Id']: 'changé' };
      expect(describeForLog(entity, changed), `${entity} changed`).toBe(coreOps.describeItem(entity, changed) || undefined);
    }
  });
});
