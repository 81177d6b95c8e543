// The action log page's logic over a small recorded log: trees, filters with descendants,
// paging, the cascade lines and the values shown.
import { describe, expect, it } from 'vitest';
import type { ActionLogEntry } from './ActionLogEntry';
import { buildLogIndex, cascadeLines, cascadeLineText, filterRoots, formatLogValue, type LogLabels, pageOfRoots } from './actionLogTree';

let position = 0;
const entry = (Id: number, ParentId: number | null, e: Partial<ActionLogEntry>): ActionLogEntry => ({
  Id, ParentId, Position: ParentId === null ? -++position : ++position, timestamp: e.timestamp ?? '2026-03-05T08:00:00Z', timeLabel: '09:00:00', ...e,
});

// A user edit on a quotation: a first rule without change, a second whose rule touches a client.
const LOG: ActionLogEntry[] = [
  entry(1, null, { entityName: 'quotation', itemDisplay: 'Devis D-17', action: 'update', source: 'user', changes: [{ field: 'Discount', before: 5, after: 8 }] }),
  entry(2, 1, { entityName: 'quotation', itemDisplay: 'Devis D-17', action: 'update', source: 'rule', ruleName: 'QuotationTotals', triggerEntity: 'quotation', triggerField: 'Discount', changes: [] }),
  entry(3, 1, { entityName: 'quotation', itemDisplay: 'Devis D-17', action: 'update', source: 'rule', ruleName: 'QuotationClient', triggerEntity: 'quotation', triggerField: 'Discount', changes: [{ field: 'Total', before: 100, after: 92 }] }),
  entry(4, 3, { entityName: 'client', itemDisplay: 'DUPONT Jean', action: 'update', source: 'rule', ruleName: 'ClientBalance', triggerEntity: 'quotation', triggerField: 'Total', changes: [{ field: 'ClientId', before: null, after: 'c1' }, { field: 'Balance', before: { a: 1 }, after: 'c9' }] }),
  entry(5, null, { entityName: 'site', itemDisplay: 'Nord', action: 'save', source: 'user', timestamp: '2026-03-05T08:00:01Z' }),
  entry(6, null, { entityName: 'site', itemDisplay: 'Sud', action: 'wsUpdate', source: 'websocket' }),
];

const LABELS: LogLabels = {
  entity: (n) => ({ quotation: 'Devis', client: 'Client', site: 'Site' })[n] ?? n,
  field: (_, f) => ({ Discount: 'Remise', Total: 'Total HT', ClientId: 'Client', Balance: 'Solde' })[f] ?? f,
  referencedStore: (_, f) => (f === 'ClientId' ? 'client' : undefined),
  describeCached: (store, id) => (store === 'client' && id === 'c1' ? 'DUPONT Jean (C001)' : undefined),
};

const index = buildLogIndex(LOG);
const ids = (rows: readonly ActionLogEntry[]) => rows.map((r) => r.Id);

const CASES: [string, () => unknown, unknown][] = [
  ['roots newest first, then by position', () => ids(index.roots), [5, 6, 1]],
  ['children in push order', () => ids(index.children.get(1) ?? []), [2, 3]],
  ['a rule filter keeps the roots whose cascade holds that rule', () => ids(filterRoots(index, { rule: 'ClientBalance' })), [1]],
  ['"DUPONT" in Item keeps a root through a matching descendant', () => ids(filterRoots(index, { item: 'dupont' })), [1]],
  ['an item filter matching roots themselves', () => ids(filterRoots(index, { item: 'SUD' })), [6]],
  ['filters combine: entity and action', () => ids(filterRoots(index, { entity: 'site', action: 'save' })), [5]],
  ['no filter: every root', () => ids(filterRoots(index, {})), [5, 6, 1]],
  ['page 9 of 3 shows page 3', () => { const p = pageOfRoots(Array.from({ length: 120 }, (_, i) => i), 9); return [p.page, p.pages, p.rows[0], p.rows.length]; }, [3, 3, 100, 20]],
  ['page 0 shows page 1; an empty log has one page', () => [pageOfRoots([1, 2], 0).page, pageOfRoots([], 4)], [1, { page: 1, pages: 1, rows: [] }]],
  ['null prints a dash', () => formatLogValue(null, 'quotation', 'Note', LABELS), '—'],
  ['an object prints its JSON', () => formatLogValue({ a: [1, 'b'] }, 'quotation', 'Meta', LABELS), '{"a":[1,"b"]}'],
  ['an object that cannot be written prints [object]', () => { const o: Record<string, unknown> = {}; o.self = o; return formatLogValue(o, 'x', 'Meta', LABELS); }, '[object]'],
  ['a cached client\'s id prints its description', () => formatLogValue('c1', 'quotation', 'ClientId', LABELS), 'DUPONT Jean (C001)'],
  ['an uncached client\'s id prints the raw id', () => formatLogValue('c404', 'quotation', 'ClientId', LABELS), 'c404'],
  ['a number prints its text', () => formatLogValue(0, 'quotation', 'Total', LABELS), '0'],
  ['the cascade as lines', () => cascadeLines(LOG[0]!, index, LABELS).map(cascadeLineText), [
    '👤 Devis · Devis D-17',
    '     Remise: 5 → 8',
    '├─ 🤖 QuotationTotals (← Remise)',
    '│       (aucune modification)',
    '└─ 🤖 QuotationClient (← Remise)',
    '        Total HT: 100 → 92',
    '   └─ 🤖 ClientBalance (← Total HT)  ⇒ Client: DUPONT Jean',
    '           Client: — → DUPONT Jean (C001)',
    '           Solde: {"a":1} → c9',
  ]],
  ['a hub change is drawn as another source', () => cascadeLines(LOG[5]!, index, LABELS).map(cascadeLineText), ['📡 Site · Sud']],
  ['an unknown store shows its raw entity name, a nameless rule "rule"', () => cascadeLines(entry(9, null, { entityName: 'mystery', source: 'rule', changes: [{ field: 'X', after: 1 }] }), buildLogIndex([]), LABELS).map(cascadeLineText), ['🤖 rule', '     X: — → 1']],
];

describe('the action log page', () => {
  it.each(CASES)('%s', (_, actual, expected) => {
    expect(actual()).toEqual(expected);
  });
});
