import type { EntityRecord } from '../../core/coreTypes';
import { entityRequestBatcher } from '../../data/batching/entityRequestBatcher';
import type { ParentLink } from '../../data/relations/RelationConfig';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { upperFirst } from '../../utils/upperFirst';

/** The dotted expand paths of a parent link's nested links: each one's path, then its own nested paths under it. */
function nestedPaths(links: readonly ParentLink[]): string[] {
  const out: string[] = [];
  for (const link of links) {
    out.push(link.path);
    for (const below of nestedPaths(link.expand)) out.push(`${link.path}.${below}`);
  }
  return out;
}

function foreignKey(record: EntityRecord, field: string): string | null {
  const value = record[field];
  return typeof value === 'string' && value !== '' ? value : null;
}

/** Walks "siteClient.site" from the record: the first record no cache holds is asked for, with the rest of the path. */
function walkPath(record: EntityRecord, path: string): void {
  const segments = path.split('.').filter((s) => s !== '');
  let current: EntityRecord | undefined = record;
  for (let at = 0; at < segments.length && current; at++) {
    const segment = segments[at]!;
    const id = foreignKey(current, `${upperFirst(segment)}Id`);
    const store = getStoreByName(segment);
    if (!id || !store) return;
    const next = store.getById(id);
    if (!next) {
      const rest = segments.slice(at + 1).join('.');
      entityRequestBatcher.requestEntityById(segment, id, rest ? [rest] : undefined);
      return;
    }
    current = next;
  }
}

function applyLinks(record: EntityRecord, links: readonly ParentLink[]): void {
  for (const link of links) {
    const id = foreignKey(record, link.fkField);
    const store = getStoreByName(link.store);
    if (!id || !store) continue;
    const related = store.getById(id);
    if (!related) {
      const paths = nestedPaths(link.expand);
      entityRequestBatcher.requestEntityById(link.store, id, paths.length > 0 ? paths : undefined);
    } else applyLinks(related, link.expand);
  }
}

/** Asks the request batcher for the records a sheet's relation configuration expands that are not cached yet. */
export function prefetchSheetRelations(record: EntityRecord, expand: readonly (string | ParentLink)[]): void {
  for (const entry of expand) {
    if (typeof entry === 'string') walkPath(record, entry);
    else applyLinks(record, [entry]);
  }
}
