// Table columns from the visible columns of a list: header, cell rendering (template, related
// record's label, relational value), width in pixels, and what a cell watches so it re-renders
// when a record it reads arrives or changes.
import type { ReactNode } from 'react';
import type { BehaviourRef } from '../../../generated/catalogues';
import { EntityLabel } from '../../../kit/search/EntityLabel';
import { lowerFirst } from '../../../utils/lowerFirst';
import { upperFirst } from '../../../utils/upperFirst';
import type { CellResolver } from '../../tables/cells/CellResolver';
import type { CellTemplate } from '../../tables/cells/CellTemplate';
import { resolveCellTemplate } from '../../tables/cells/cellTemplateRegistry';
import type { BannerButton } from '../../tables/columns/BannerButton';
import { resolveBannerButton } from '../../tables/columns/bannerButtonRegistry';
import { resolveCellEditor } from '../../tables/editing/cellEditorRegistry';
import { resolveEditablePredicate, resolveSuggestionsProvider } from '../../tables/editing/columnBehaviours';
import type { TableColumn } from '../../tables/columns/TableColumn';
import { columnWidthPixels } from '../../tables/columns/columnWidthPixels';
import type { RelationEditConfig } from '../../tables/columns/RelationEditConfig';
import type { RelationStep } from '../../tables/config/TableConfiguration';
import { tableConfigService } from '../../tables/config/tableConfigService';
import type { ListColumn } from './ListColumn';

export interface ColumnSource {
  /** The entity whose field labels head plain columns. */
  entity: string;
  relationChains: Readonly<Record<string, RelationStep[]>>;
}

function templateOf(ref: unknown): CellTemplate | undefined {
  if (typeof ref === 'function') return ref as CellTemplate;
  if (ref && typeof ref === 'object' && typeof (ref as BehaviourRef<string>).name === 'string')
    return resolveCellTemplate(ref as BehaviourRef<string>);
  return undefined;
}

/** The behaviour a catalogue names ("name", {name} or {predicate}), resolved; undefined for anything else. */
function behaviourOf<T>(ref: unknown, resolve: (name: string) => T | undefined): T | undefined {
  if (typeof ref === 'string') return resolve(ref);
  if (!ref || typeof ref !== 'object') return undefined;
  const { name, predicate } = ref as { name?: unknown; predicate?: unknown };
  if (typeof name === 'string') return resolve(name);
  if (typeof predicate === 'string') return resolve(predicate);
  return undefined;
}

/** A column's banner buttons: given as buttons by a screen, or named by a catalogue. */
function bannerButtonsOf(buttons: unknown): TableColumn['bannerButtons'] {
  if (!Array.isArray(buttons) || buttons.length === 0) return undefined;
  const resolved = buttons.flatMap((b: unknown) => (typeof b === 'string' ? (resolveBannerButton(b) ?? []) : b && typeof b === 'object' ? [b as BannerButton] : []));
  return resolved.length > 0 ? resolved : undefined;
}

function isEmptyId(value: unknown): boolean {
  return value === null || value === undefined || value === '';
}

function relationalText(value: unknown): ReactNode {
  if (value === null || value === undefined) return '';
  if (typeof value === 'string' || typeof value === 'number') return value;
  if (typeof value === 'boolean') return String(value);
  return String(value);
}

/** The relation chain a plain key ending in "Id" names ("SiteId" → the chain of "site"). */
function fkChain(source: ColumnSource, key: string): RelationStep[] | undefined {
  if (key.includes('.') || !key.endsWith('Id') || key.length <= 2) return undefined;
  return source.relationChains[lowerFirst(key.slice(0, -2))];
}

export function buildTableColumns(source: ColumnSource, visibleColumns: readonly ListColumn[], resolver: CellResolver): TableColumn[] {
  return visibleColumns.map((column): TableColumn => {
    const key = column.key;
    const dot = key.lastIndexOf('.');
    const relational = dot > 0;
    const path = relational ? key.slice(0, dot) : undefined;
    const chain = path ? source.relationChains[path] : undefined;
    const ownFkChain = fkChain(source, key);
    const relationDef = column.relation as RelationEditConfig | undefined;
    // A foreign key is a relation whether or not its column gives relation options: its store
    // is then the one of the key's own chain ("TechnicianId" → technician).
    const chainStore = ownFkChain?.[0]?.store;
    const relation: RelationEditConfig | undefined = relationDef
      ? { ...relationDef, targetStore: relationDef.targetStore ?? chainStore }
      : chainStore
        ? { targetStore: chainStore }
        : undefined;
    const template = templateOf(column.cellTemplate);
    const resolvable = { key, type: column.type, cellTemplate: template };

    let render: TableColumn['render'];
    if (template) {
      render = (_value, row) => template(resolver.resolveValue(row, resolvable), row);
    } else if (relation?.targetStore) {
      const targetStore = relation.targetStore;
      const fallbackField = `${upperFirst(targetStore)}Id`;
      render = (_value, row) => {
        const id = relational ? resolver.resolveRelationalValue(row, { key }) : (row[key] ?? row[fallbackField]);
        if (isEmptyId(id)) return '-';
        return <EntityLabel storeName={targetStore} id={String(id)} labelField={relation.labelField} />;
      };
    } else if (relational) {
      render = (_value, row) => relationalText(resolver.resolveRelationalValue(row, { key }));
    }

    let fkSource: string | undefined;
    if (chain) fkSource = chain[0]?.fk;
    else if (typeof column.fkSource === 'string') fkSource = column.fkSource;
    else if (Array.isArray(column.needsRelations) && column.needsRelations.length > 0)
      fkSource = source.relationChains[column.needsRelations[0]!]?.[0]?.fk;

    let relationWatch: TableColumn['relationWatch'];
    if (chain) relationWatch = { chain: chain.map((s) => ({ store: s.store, fk: s.fk })) };
    else if (!relational && relation?.targetStore && (ownFkChain || key.endsWith('Id')))
      // Drawn by the record label, which loads and follows its record itself: a page of rows
      // would otherwise hold a second watch of the same record in each of these cells.
      relationWatch = { chain: [{ store: relation.targetStore, fk: key }], ...(template ? {} : { rendered: true }) };

    const header = tableConfigService.getColumnHeaderLabel(source.entity, key, column.alias);

    const editable = relational
      ? false
      : typeof column.editable === 'boolean' || typeof column.editable === 'function'
        ? (column.editable as TableColumn['editable'])
        : column.editable === undefined
          ? undefined
          : (behaviourOf(column.editable, resolveEditablePredicate) ?? false);

    return {
      key,
      header,
      render,
      type: column.type,
      editable,
      align: column.align,
      width: `${columnWidthPixels(undefined, column.width as number | undefined)}px`,
      sortable: column.sortable !== false,
      sortField: 'sortField' in column ? column.sortField : undefined,
      relation,
      cellEditor:
        typeof column.cellEditor === 'function'
          ? (column.cellEditor as TableColumn['cellEditor'])
          : column.cellEditor && typeof column.cellEditor === 'object'
            ? resolveCellEditor((column.cellEditor as BehaviourRef<string>).name, (column.cellEditor as BehaviourRef<string>).argument)
            : undefined,
      instantCommit: column.instantCommit,
      suggestionsProvider:
        typeof column.suggestionsProvider === 'function'
          ? (column.suggestionsProvider as TableColumn['suggestionsProvider'])
          : behaviourOf(column.suggestionsProvider, resolveSuggestionsProvider),
      bannerButtons: bannerButtonsOf(column.bannerButtons),
      fkSource,
      relationWatch,
    };
  });
}
