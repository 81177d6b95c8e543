// Loads a record with the records around it: its parents in one query (embedded by the
// server and split into their stores), then its child collections, all at the same time,
// each with its lookups and its own children, as the relation configuration declares.
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import { fetchAllPages } from '../loading/fetchAllPages';
import type { EntityStore, GetAllQuery } from '../stores/EntityStore';
import { getStoreByName } from '../stores/storeRegistry';
import type { ChildRelation, ParentLink } from './RelationConfig';
import { relationConfigOf } from './relationConfigOf';

/** Which children to load: everything, or the names of a tree built from dotted paths. */
type Selection = 'all' | Map<string, Selection>;

const DEFAULT_PAGE_SIZE = 100;

function requireStore(name: string): EntityStore {
  const store = getStoreByName(name);
  if (!store) throw new Error(`[relationLoader] Unknown store: ${name}`);
  return store;
}

function selectionOf(paths: readonly string[] | undefined): Selection {
  if (paths === undefined) return 'all';
  const root = new Map<string, Selection>();
  for (const path of paths) {
    let level = root;
    for (const segment of path.split('.')) {
      let next = level.get(segment);
      if (next === undefined || next === 'all') {
        next = new Map();
        level.set(segment, next);
      }
      level = next;
    }
  }
  return root;
}

function below(selection: Selection, name: string): Selection | undefined {
  return selection === 'all' ? 'all' : selection.get(name);
}

function linkPaths(links: readonly ParentLink[], prefix = ''): string[] {
  const out: string[] = [];
  for (const link of links) {
    const path = prefix ? `${prefix}.${link.path}` : link.path;
    out.push(path, ...linkPaths(link.expand, path));
  }
  return out;
}

/** Relation name → store for the links embedded under a name other than their store's. */
function navigationOf(links: readonly ParentLink[], into: Record<string, string> = {}): Record<string, string> {
  for (const link of links) {
    if (link.path !== link.store && !(link.path in into)) into[link.path] = link.store;
    navigationOf(link.expand, into);
  }
  return into;
}

function idRule(field: string, ids: readonly string[]): FilterGroup {
  return { Operator: 'AND', Conditions: [{ Rule: { [field]: ids.join(',') } }] };
}

function distinct(values: Iterable<unknown>): string[] {
  const out = new Set<string>();
  for (const v of values) if (typeof v === 'string' && v !== '') out.add(v);
  return [...out];
}

/** One page of a query whose failure fails the loading (the store has shown its toast). */
async function mustLoad(store: EntityStore, query: GetAllQuery): Promise<void> {
  const { error } = await store.loadPage(query);
  if (error !== undefined) throw new Error(error);
}

async function loadLookup(children: readonly EntityRecord[], fkField: string, storeName: string): Promise<void> {
  const ids = distinct(children.map((c) => c[fkField]));
  if (ids.length === 0) return;
  await mustLoad(requireStore(storeName), { pageSize: ids.length, page: 1, filterTree: idRule('Id', ids) });
}

async function loadChild(child: ChildRelation, parentIds: readonly string[], visited: ReadonlySet<string>, selection: Selection): Promise<void> {
  if (visited.has(child.store)) return;
  const store = requireStore(child.store);
  const relations = linkPaths(child.expand);
  const navigationToStore = navigationOf(child.expand);
  const filterTree = idRule(child.fk, parentIds);
  const pageSize = child.pageSize ?? DEFAULT_PAGE_SIZE;
  if (child.nestedSave || child.loadAllPages) await fetchAllPages(store, { pageSize, filterTree, relations, navigationToStore });
  else await mustLoad(store, { pageSize, page: 1, filterTree, relations, navigationToStore });

  const parents = new Set(parentIds);
  const collected = store.getItems().filter((r) => parents.has(r[child.fk] as string));
  if (collected.length === 0) return;
  const childIds = collected.map((r) => r.Id as string);
  const nextVisited = new Set(visited).add(child.store);
  const work: Promise<void>[] = child.lookups.map((l) => loadLookup(collected, l.fkField, l.store));
  for (const grandchild of child.children) {
    const sub = below(selection, grandchild.name);
    if (sub !== undefined) work.push(loadChild(grandchild, childIds, nextVisited, sub));
  }
  await Promise.all(work);
}

/**
 * Loads the record and its parents, then its child collections (those named by
 * `relationPaths` when given: "siteClient.contract" selects siteClient and, under it,
 * contract). Fails with "[relationLoader] Unknown store: <name>" or a query's failure.
 */
export async function loadEntityRelations(entity: string, id: string, relationPaths?: readonly string[]): Promise<void> {
  const store = requireStore(entity);
  const config = relationConfigOf(entity);
  const links = (config?.expand ?? []).filter((e): e is ParentLink => typeof e !== 'string');
  const paths = (config?.expand ?? []).map((e) => (typeof e === 'string' ? e : e.path));
  await mustLoad(store, { pageSize: 1, page: 1, filterTree: idRule('Id', [id]), relations: paths, navigationToStore: navigationOf(links) });
  if (!config || config.children.length === 0) return;
  const selection = selectionOf(relationPaths);
  const visited = new Set([entity]);
  await Promise.all(
    config.children.map((child) => {
      const sub = below(selection, child.name);
      return sub === undefined ? Promise.resolve() : loadChild(child, [id], visited, sub);
    }),
  );
}
