// The action log's recorder: every event the stores and the rule engine post on the store
// event bus becomes log entries. Changes made in cascade hang under the entry that caused
// them: the recorder keeps, per transaction depth, the last entry recorded at that depth, and
// an entry at depth d hangs under the one kept at d - 1. Recording never disturbs the store
// operation that posted the event: an error inside is swallowed.
import type { StoreEvent } from '../../../core/coreTypes';
import type { NewActionLogEntry } from '../utils/ActionLogEntry';

export interface LogChange {
  field: string;
  before?: unknown;
  after?: unknown;
}

export interface ActionLogRecorderDeps {
  /** Pushes an entry; answers its id. */
  push(entry: NewActionLogEntry): number;
  /** A record's display text in its store, if it has one. */
  describe(entity: string, item: unknown): string | undefined;
  /** Whether a field's values are secrets, shown as "••••" (a masked parameter, a password). */
  isSecret(entity: string, field: string, item: unknown): boolean;
  /** The console's warning, for a missing parameter. */
  warn(text: string): void;
}

export const SECRET_TEXT = '••••';

const ROOT_KINDS = new Set(['create', 'delete', 'undelete', 'revertCreate', 'revert', 'save']);
const WS_KINDS: Record<string, string> = { update: 'wsUpdate', create: 'wsCreate', delete: 'wsDelete' };
const REVERT_KINDS: Record<string, string> = { created: 'revertCreate', deleted: 'undelete' };

const text = (v: unknown): string | undefined => (typeof v === 'string' ? v : undefined);
const depthOf = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? Math.floor(v) : 0);
const idOf = (v: unknown): string => (v === undefined || v === null ? '' : String(v));

/** "<n> élément(s) <word>(s)": both words take a final s above one. */
export function countedText(n: number, word: string): string {
  const s = n > 1 ? 's' : '';
  return `${n} élément${s} ${word}${s}`;
}

export interface ActionLogRecorder {
  record(event: StoreEvent): void;
}

export function createActionLogRecorder(deps: ActionLogRecorderDeps): ActionLogRecorder {
  // The last entry recorded at each depth (0 = the user's own change).
  const stack: number[] = [];
  const mark = (depth: number, id: number) => {
    while (stack.length > depth + 1) stack.pop();
    stack[depth] = id;
  };
  const parentFor = (depth: number): number | null => (depth > 0 ? (stack[depth - 1] ?? null) : null);
  const display = (entity: string, item: unknown) => (item && typeof item === 'object' ? deps.describe(entity, item) : undefined);
  // The changes as they stand unless one holds a secret (nearly always: no copy).
  const hide = (entity: string, item: unknown, changes: LogChange[]): LogChange[] =>
    changes.some((c) => deps.isSecret(entity, c.field, item))
      ? changes.map((c) =>
          deps.isSecret(entity, c.field, item)
            ? { field: c.field, ...('before' in c ? { before: SECRET_TEXT } : {}), ...('after' in c ? { after: SECRET_TEXT } : {}) }
            : c,
        )
      : changes;
  const isChange = (c: unknown): c is LogChange => !!c && typeof c === 'object' && typeof (c as LogChange).field === 'string';
  // The core's list itself when every item reads as a change (the usual case): no copy.
  const listed = (v: unknown): LogChange[] => (Array.isArray(v) ? (v.every(isChange) ? (v as LogChange[]) : v.filter(isChange)) : []);
  const rule = (e: StoreEvent) => ({ ruleName: text(e.ruleName), triggerEntity: text(e.triggerEntity), triggerField: text(e.triggerField) });

  const handlers: Record<string, (e: StoreEvent) => void> = {
    update(e) {
      const entity = text(e.entity) ?? '';
      const before = (e.before && typeof e.before === 'object' ? e.before : {}) as Record<string, unknown>;
      const updates = (e.updates && typeof e.updates === 'object' ? e.updates : {}) as Record<string, unknown>;
      const changes: LogChange[] = [];
      for (const field in updates) {
        const after = updates[field];
        if (before[field] !== after) changes.push({ field, before: before[field], after });
      }
      if (changes.length === 0) return;
      const depth = depthOf(e.txnDepth);
      const id = deps.push({
        ParentId: parentFor(depth),
        entityName: entity,
        itemId: idOf(e.id),
        itemDisplay: display(entity, before),
        action: 'update',
        changes: hide(entity, before, changes),
        source: depth > 0 ? 'rule' : 'user',
        ...(depth > 0 ? rule(e) : {}),
      });
      mark(depth, id);
    },
    ruleApplied(e) {
      const entity = text(e.targetEntity) ?? '';
      const depth = depthOf(e.txnDepth);
      const changes = listed(e.changes);
      const id = deps.push({
        ParentId: parentFor(depth),
        entityName: entity,
        itemId: idOf(e.targetId),
        itemDisplay: display(entity, e.targetItem),
        action: 'update',
        changes: hide(entity, e.targetItem, changes),
        source: 'rule',
        ...rule(e),
      });
      if (changes.length > 0) mark(depth, id);
    },
    revertAll(e) {
      const entity = text(e.entity) ?? '';
      const items = Array.isArray(e.items) ? (e.items as { id?: unknown; revertKind?: unknown; item?: unknown }[]) : [];
      const summary = countedText(items.length, 'annulé');
      const root = deps.push({ entityName: entity, itemId: '', itemDisplay: summary, details: summary, count: items.length, action: 'revertAll', source: 'user' });
      mark(0, root);
      for (const item of items)
        deps.push({
          ParentId: root,
          entityName: entity,
          itemId: idOf(item?.id),
          itemDisplay: display(entity, item?.item) ?? '—',
          action: REVERT_KINDS[text(item?.revertKind) ?? ''] ?? 'revert',
          source: 'user',
        });
    },
    saveAll(e) {
      const entity = text(e.entity);
      if (!entity) return;
      const n = typeof e.count === 'number' ? e.count : 0;
      const summary = countedText(n, 'sauvegardé');
      mark(0, deps.push({ entityName: entity, itemId: '', itemDisplay: summary, details: summary, count: n, action: 'saveAll', source: 'user' }));
    },
    parameterMissing(e) {
      const name = text(e.name) ?? '';
      const details = `Paramètre introuvable en base : ${name}`;
      deps.warn(`[parameter] ${details}`);
      const running = rule(e);
      mark(
        0,
        deps.push({
          entityName: 'parameter',
          itemId: name,
          itemDisplay: name,
          details,
          action: 'parameterMissing',
          ...(running.ruleName ? { source: 'rule', ...running } : { source: 'user' }),
        }),
      );
    },
    ws(e) {
      const action = WS_KINDS[text(e.wsKind) ?? ''];
      if (!action) return; // update-unknown: a record this window does not hold
      const entity = text(e.entity) ?? '';
      const changes = listed(e.changes);
      deps.push({
        entityName: entity,
        itemId: idOf(e.id),
        itemDisplay: display(entity, e.item),
        action,
        ...(changes.length > 0 ? { changes: hide(entity, e.item, changes) } : {}),
        source: 'websocket',
      });
    },
  };

  return {
    record(event) {
      try {
        if (ROOT_KINDS.has(event.kind)) {
          const entity = text(event.entity) ?? '';
          mark(0, deps.push({ entityName: entity, itemId: idOf(event.id), itemDisplay: display(entity, event.item), action: event.kind, source: 'user' }));
          return;
        }
        handlers[event.kind]?.(event);
      } catch {
        // The log never disturbs the operation that posted the event.
      }
    },
  };
}
