// The action log page's logic: the entries as trees (roots and their cascades), the filters
// that keep a root when it or any descendant matches, the paging, the cascade drawn as lines,
// and how a change's values read.
import type { ActionLogEntry } from './ActionLogEntry';

export const LOG_PAGE_SIZE = 50;

export interface LogIndex {
  roots: readonly ActionLogEntry[];
  children: ReadonlyMap<number, readonly ActionLogEntry[]>;
}

/** Children by `ParentId` in `Position` order; roots newest first, then by `Position`. */
export function buildLogIndex(entries: readonly ActionLogEntry[]): LogIndex {
  const children = new Map<number, ActionLogEntry[]>();
  const roots: ActionLogEntry[] = [];
  for (const e of entries) {
    if (e.ParentId === null || e.ParentId === undefined) roots.push(e);
    else {
      let group = children.get(e.ParentId);
      if (!group) children.set(e.ParentId, (group = []));
      group.push(e);
    }
  }
  for (const group of children.values()) group.sort((a, b) => a.Position - b.Position);
  roots.sort((a, b) => (a.timestamp < b.timestamp ? 1 : a.timestamp > b.timestamp ? -1 : a.Position - b.Position));
  return { roots, children };
}

export interface LogFilters {
  entity?: string;
  action?: string;
  /** Searched, case set aside, in `itemDisplay`. */
  item?: string;
  rule?: string;
}

function matches(e: ActionLogEntry, f: LogFilters, item: string): boolean {
  if (f.entity && e.entityName !== f.entity) return false;
  if (f.action && e.action !== f.action) return false;
  if (f.rule && e.ruleName !== f.rule) return false;
  if (item && !(e.itemDisplay ?? '').toLocaleLowerCase().includes(item)) return false;
  return true;
}

/** The roots that match every active filter themselves or through a descendant at any depth. */
export function filterRoots(index: LogIndex, filters: LogFilters): readonly ActionLogEntry[] {
  const item = (filters.item ?? '').trim().toLocaleLowerCase();
  if (!filters.entity && !filters.action && !filters.rule && !item) return index.roots;
  const holds = (e: ActionLogEntry, seen: Set<number>): boolean => {
    if (matches(e, filters, item)) return true;
    if (seen.has(e.Id)) return false; // a cycle of ids (entries merged from another window)
    seen.add(e.Id);
    return (index.children.get(e.Id) ?? []).some((c) => holds(c, seen));
  };
  return index.roots.filter((r) => holds(r, new Set()));
}

/** The page clamped between 1 and the number of pages (at least one), and its roots. */
export function pageOfRoots<T>(roots: readonly T[], page: number, size = LOG_PAGE_SIZE) {
  const pages = Math.max(1, Math.ceil(roots.length / size));
  const current = Math.min(Math.max(1, Number.isFinite(page) ? Math.floor(page) : 1), pages);
  return { page: current, pages, rows: roots.slice((current - 1) * size, current * size) };
}

/** The distinct entity names and rule names present, sorted. */
export function logChoices(entries: readonly ActionLogEntry[]) {
  const entities = new Set<string>();
  const rules = new Set<string>();
  for (const e of entries) {
    if (e.entityName) entities.add(e.entityName);
    if (e.ruleName) rules.add(e.ruleName);
  }
  return { entities: [...entities].sort(), rules: [...rules].sort() };
}

export interface LogLabels {
  entity(name: string): string;
  field(entity: string, field: string): string;
  /** The referenced store of a foreign key field of `entity`, if any. */
  referencedStore(entity: string, field: string): string | undefined;
  /** The description of a cached record, if that store holds it. */
  describeCached(store: string, id: string): string | undefined;
}

/** How a change's value reads: "—", an object's JSON, a cached record's description, the text. */
export function formatLogValue(value: unknown, entity: string, field: string, labels: LogLabels): string {
  if (value === null || value === undefined) return '—';
  if (typeof value === 'object') {
    try {
      return JSON.stringify(value) ?? '[object]';
    } catch {
      return '[object]';
    }
  }
  if (typeof value === 'string' && field.endsWith('Id') && value !== '') {
    const store = labels.referencedStore(entity, field);
    const text = store ? labels.describeCached(store, value) : undefined;
    if (text) return text;
  }
  return String(value);
}

export type CascadeLine =
  | { kind: 'node'; prefix: string; icon: string; entry: ActionLogEntry; rule?: string; trigger?: string; text?: string; target?: string }
  | { kind: 'change'; indent: string; field: string; before: string; after: string }
  | { kind: 'empty'; indent: string };

const ICONS: Record<string, string> = { user: '👤 ', rule: '🤖 ' };
const CHANGE_INDENT = '     ';

/** A root's cascade as lines: each node, its changes (or "(aucune modification)"), then its children. */
export function cascadeLines(root: ActionLogEntry, index: LogIndex, labels: LogLabels): CascadeLine[] {
  const lines: CascadeLine[] = [];
  const seen = new Set<number>();
  const visit = (e: ActionLogEntry, prefix: string, childPrefix: string, parent: ActionLogEntry | null) => {
    if (seen.has(e.Id)) return;
    seen.add(e.Id);
    const entity = e.entityName ?? '';
    const isRule = e.source === 'rule';
    const node: CascadeLine = { kind: 'node', prefix, icon: ICONS[e.source ?? ''] ?? '📡 ', entry: e };
    if (isRule) {
      node.rule = e.ruleName || 'rule';
      if (e.triggerField) node.trigger = ` (← ${labels.field(e.triggerEntity ?? entity, e.triggerField)})`;
      if (parent && parent.entityName !== e.entityName) node.target = `  ⇒ ${labels.entity(entity)}: ${e.itemDisplay || '—'}`;
    } else node.text = `${labels.entity(entity)} · ${e.itemDisplay || '—'}`;
    lines.push(node);
    const changes = Array.isArray(e.changes) ? (e.changes as { field?: unknown; before?: unknown; after?: unknown }[]) : [];
    for (const c of changes) {
      const field = typeof c?.field === 'string' ? c.field : '';
      lines.push({
        kind: 'change',
        indent: childPrefix + CHANGE_INDENT,
        field: labels.field(entity, field),
        before: formatLogValue(c?.before, entity, field, labels),
        after: formatLogValue(c?.after, entity, field, labels),
      });
    }
    if (isRule && changes.length === 0) lines.push({ kind: 'empty', indent: childPrefix + CHANGE_INDENT });
    const kids = index.children.get(e.Id) ?? [];
    kids.forEach((k, i) => {
      const last = i === kids.length - 1;
      visit(k, childPrefix + (last ? '└─ ' : '├─ '), childPrefix + (last ? '   ' : '│  '), e);
    });
  };
  visit(root, '', '', null);
  return lines;
}

/** A cascade line as plain text (tests, the cell's tooltip). */
export function cascadeLineText(line: CascadeLine): string {
  if (line.kind === 'empty') return `${line.indent}(aucune modification)`;
  if (line.kind === 'change') return `${line.indent}${line.field}: ${line.before} → ${line.after}`;
  return `${line.prefix}${line.icon}${line.rule ?? line.text ?? ''}${line.trigger ?? ''}${line.target ?? ''}`;
}

/** The filter bar's active filters read as the log's own: a select's value, a text's words (the last of a key counts). */
export function logFiltersOf(filters: readonly { spec: { key: string }; value?: unknown }[]): LogFilters {
  const out: LogFilters = {};
  for (const f of filters) {
    const value = Array.isArray(f.value) ? f.value[0] : f.value;
    const text = value === null || value === undefined ? '' : String(value);
    if (text === '') continue;
    if (f.spec.key === 'entity' || f.spec.key === 'action' || f.spec.key === 'item' || f.spec.key === 'rule') out[f.spec.key] = text;
  }
  return out;
}

/** The roots in "Heure" order: newest first (the log's own order) unless sorted ascending, then oldest first. */
export function sortRoots(roots: readonly ActionLogEntry[], direction: 'ASC' | 'DESC' | null): readonly ActionLogEntry[] {
  return direction === 'ASC' ? [...roots].reverse() : roots;
}
