// The number shown beside a document line ("1", "1.2", "1.2.3"; "—" for a line marked for
// deletion and everything below it). Every badge of a table reads one set of numbers per
// change of the line store and document: the first badge to read after a change asks the
// core, the others take the same answer.
import { useCallback, useSyncExternalStore } from 'react';
import type { EntityStore } from '../../../data/stores/EntityStore';
import { lineTree } from '../utils/lineTree';

export interface HierarchicalLineNumberProps {
  store: EntityStore;
  lineId: string;
  /** The lines of one document: {QuotationId: <id>}. */
  scope: Readonly<Record<string, unknown>>;
}

const numbersByStore = new WeakMap<EntityStore, { version: number; byScope: Map<string, Readonly<Record<string, string>>> }>();

function numbersOf(store: EntityStore, scope: Readonly<Record<string, unknown>>): Readonly<Record<string, string>> {
  const version = store.mirror.version;
  let entry = numbersByStore.get(store);
  if (entry === undefined || entry.version !== version) {
    entry = { version, byScope: new Map() };
    numbersByStore.set(store, entry);
  }
  const key = JSON.stringify(scope);
  let numbers = entry.byScope.get(key);
  if (numbers === undefined) {
    numbers = lineTree.lineNumbers(store.endpoint, scope);
    entry.byScope.set(key, numbers);
  }
  return numbers;
}

export function HierarchicalLineNumber({ store, lineId, scope }: HierarchicalLineNumberProps) {
  const subscribe = useCallback((wake: () => void) => store.mirror.subscribe(wake), [store]);
  // Empty while the line is not cached (or not in the document).
  const read = () => (store.itemsCache.has(lineId) ? (numbersOf(store, scope)[lineId] ?? '') : '');
  const number = useSyncExternalStore(subscribe, read, read);
  if (number === '') return <span data-line-number="" />;
  if (number === '—') return <span className="font-mono text-base-content/40" data-line-number="—">—</span>;
  return (
    <span className="badge badge-ghost badge-sm font-mono" data-line-number={number}>
      {number}
    </span>
  );
}
