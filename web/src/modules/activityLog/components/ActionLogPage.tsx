// The action log (tab "logs"): each user edit, save, revert, hub change or missing parameter a
// root line, the changes rules made in cascade drawn as a tree below it. The roots are drawn by
// the shared table, filtered here with its filter bar and paged 50 at a time.
import { ScrollText, Trash2 } from 'lucide-react';
import { Fragment, memo, useCallback, useMemo, useState } from 'react';
import { type TFunction } from 'i18next';
import { useTranslation } from 'react-i18next';
import * as coreOps from '../../../core/ops.generated';
import type { EntityRecord } from '../../../core/coreTypes';
import { relationConfigOf } from '../../../data/relations/relationConfigOf';
import { getStoreByName, hasStore } from '../../../data/stores/storeRegistry';
import { storeRecordLabel } from '../../../kit/search/storeRecordLabel';
import { ACTION_LOG_KIND_BADGES } from '../../documentation/utils/ACTION_LOG_KIND_BADGES';
import { resolveUclDocId } from '../../documentation/state/libraryLookups';
import { openUclViewer } from '../../documentation/utils/openUclViewer';
import type { TableColumn } from '../../tables/columns/TableColumn';
import { GenericTable } from '../../tables/components/GenericTable';
import type { SortState, TableExtraAction, TablePagination } from '../../tables/components/GenericTableProps';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import { useActivityLogStore } from '../state/useActivityLogStore';
import type { ActionLogEntry } from '../utils/ActionLogEntry';
import { ACTION_LOG_KIND_LABELS } from '../utils/ACTION_LOG_KIND_LABELS';
import { buildLogIndex, type CascadeLine, cascadeLines, filterRoots, logChoices, logFiltersOf, type LogIndex, type LogLabels, pageOfRoots, sortRoots } from '../utils/actionLogTree';
import { lowerFirst } from '../../../utils/lowerFirst';

const TIME_COLUMN = 'timeLabel';
const ONLY_ROWS = ['rows'] as const;
const keyOf = (record: EntityRecord) => String(record.Id);

/** The store a foreign key field points to: the relation configuration's, else the store named after it. */
function referencedStore(entity: string, field: string): string | undefined {
  const config = hasStore(entity) ? relationConfigOf(entity) : null;
  for (const e of config?.expand ?? []) {
    if (typeof e === 'string') {
      const first = e.split('.')[0]!;
      if (`${first.charAt(0).toUpperCase()}${first.slice(1)}Id` === field) return first;
    } else if (e.fkField === field) return e.store;
  }
  for (const child of config?.children ?? []) for (const l of child.lookups) if (l.fkField === field) return l.store;
  const named = lowerFirst(field.slice(0, -2));
  return hasStore(named) ? named : undefined;
}

function useLogLabels(language: string): LogLabels {
  return useMemo<LogLabels>(() => {
    const safe = (label: () => string) => {
      try {
        return label();
      } catch {
        return '';
      }
    };
    // A page of 50 cascades names the same few entities and fields hundreds of times: each is
    // asked of the core once per language.
    const once = <T,>(compute: (key: string, a: string, b: string) => T) => {
      const known = new Map<string, T>();
      return (a: string, b = ''): T => {
        const key = `${a}\u0000${b}`;
        if (known.has(key)) return known.get(key)!;
        const value = compute(key, a, b);
        known.set(key, value);
        return value;
      };
    };
    const entity = once((_, name) => (name && hasStore(name) ? safe(() => coreOps.getEntityLabel(name, language)) || name : name));
    const field = once((_, entityName, fieldName) => (hasStore(entityName) ? safe(() => coreOps.getFieldLabel(entityName, fieldName, language)) || fieldName : fieldName));
    const referenced = once((_, entityName, fieldName) => referencedStore(entityName, fieldName));
    return {
      entity: (name) => entity(name),
      field: (entityName, fieldName) => field(entityName, fieldName),
      referencedStore: (entityName, fieldName) => referenced(entityName, fieldName),
      describeCached: (store, id) => {
        const record = getStoreByName(store)?.getById(id);
        return record ? storeRecordLabel(store, record) : undefined;
      },
    };
  }, [language]);
}

/** A rule's name: a link to its document when the library has one. */
function RuleName({ name }: { name: string }) {
  const doc = resolveUclDocId(name);
  if (!doc) return <span className="font-semibold">{name}</span>;
  return (
    <button type="button" className="link link-primary font-semibold" data-rule-link={name} onClick={() => openUclViewer(doc)}>
      {name}
    </button>
  );
}

/** A root's item text: a revert or save of several records counted in the page's language. */
function rootItemText(root: ActionLogEntry, t: TFunction): string {
  if (typeof root.count === 'number' && root.action === 'revertAll') return t('summary.reverted', { count: root.count });
  if (typeof root.count === 'number' && root.action === 'saveAll') return t('summary.saved', { count: root.count });
  return root.itemDisplay || '—';
}

// The lines of a cascade are text in one block, a line break between two: no element per line.
function Line({ line, t }: { line: CascadeLine; t: TFunction }) {
  if (line.kind === 'empty') return <span className="opacity-60">{`${line.indent}${t('noChange')}`}</span>;
  if (line.kind === 'change')
    return (
      <>
        {`${line.indent}${line.field}: `}
        <span className="text-error">{line.before}</span>
        {' → '}
        <span className="text-success">{line.after}</span>
      </>
    );
  if (line.rule === undefined) return <>{`${line.prefix}${line.icon}${line.text ?? ''}${line.trigger ?? ''}${line.target ?? ''}`}</>;
  return (
    <>
      {`${line.prefix}${line.icon}`}
      <RuleName name={line.rule} />
      {`${line.trigger ?? ''}${line.target ?? ''}`}
    </>
  );
}

const Cascade = memo(function Cascade({ root, index, labels, t }: { root: ActionLogEntry; index: LogIndex; labels: LogLabels; t: TFunction }) {
  const lines = useMemo(() => cascadeLines(root, index, labels), [root, index, labels]);
  return (
    // A cascade out of sight is neither styled nor laid out until scrolled near (a page holds 50, the screen a few).
    <pre
      className="m-0 py-1 font-mono text-xs leading-5 whitespace-pre"
      data-testid="log-cascade"
      data-log-root={root.Id}
      style={{ contentVisibility: 'auto', containIntrinsicSize: `auto 600px auto ${lines.length * 20}px` }}
    >
      {lines.map((l, i) => (
        <Fragment key={i}>
          {i > 0 && '\n'}
          <Line line={l} t={t} />
        </Fragment>
      ))}
    </pre>
  );
});

function useLogColumns(index: LogIndex, labels: LogLabels, t: TFunction): TableColumn[] {
  return useMemo<TableColumn[]>(() => {
    const entry = (record: EntityRecord) => record as unknown as ActionLogEntry;
    return [
      { key: TIME_COLUMN, header: t('columns.time'), width: '90px', sortable: true },
      { key: 'entityName', header: t('columns.entity'), width: '120px', sortable: false, render: (v) => labels.entity(typeof v === 'string' ? v : '') },
      {
        key: 'action',
        header: t('columns.action'),
        width: '130px',
        sortable: false,
        render: (v) => {
          const action = typeof v === 'string' ? v : '';
          return (
            <span className={`badge badge-sm whitespace-nowrap ${ACTION_LOG_KIND_BADGES[action] ?? 'badge-ghost'}`} data-log-action={action}>
              {t(`kinds.${action}`, { defaultValue: ACTION_LOG_KIND_LABELS[action] ?? action })}
            </span>
          );
        },
      },
      {
        key: 'itemDisplay',
        header: t('columns.item'),
        width: '180px',
        sortable: false,
        render: (_, record) => {
          const root = entry(record);
          const item = rootItemText(root, t);
          return (
            <span data-log-item="" title={root.action === 'parameterMissing' ? t('parameterMissing', { key: root.itemDisplay ?? '' }) : item}>
              {item}
            </span>
          );
        },
      },
      { key: 'cascade', header: t('columns.cascade'), width: '1000px', sortable: false, render: (_, record) => <Cascade root={entry(record)} index={index} labels={labels} t={t} /> },
      {
        key: 'source',
        header: t('columns.source'),
        width: '120px',
        sortable: false,
        render: (v) => (v === 'websocket' ? `📡 ${t('sources.websocket')}` : `👤 ${t('sources.user')}`),
      },
    ];
  }, [index, labels, t]);
}

function useLogFilterSpecs(entries: readonly ActionLogEntry[], labels: LogLabels, t: TFunction): FilterSpec[] {
  const choices = useMemo(() => logChoices(entries), [entries]);
  return useMemo<FilterSpec[]>(() => {
    const specs: FilterSpec[] = [
      { key: 'entity', type: 'select', fieldName: 'entityName', label: t('filters.entity'), options: choices.entities.map((n) => ({ value: n, label: labels.entity(n) })) },
      { key: 'action', type: 'select', fieldName: 'action', label: t('filters.action'), options: Object.entries(ACTION_LOG_KIND_LABELS).map(([k, l]) => ({ value: k, label: t(`kinds.${k}`, { defaultValue: l }) })) },
      { key: 'item', type: 'text', fieldName: 'itemDisplay', label: t('filters.item'), placeholder: t('filters.itemPlaceholder') },
    ];
    if (choices.rules.length > 0) specs.push({ key: 'rule', type: 'select', fieldName: 'ruleName', label: t('filters.rule'), options: choices.rules.map((r) => ({ value: r, label: r })) });
    return specs;
  }, [choices, labels, t]);
}

export function ActionLogPage() {
  const { t, i18n } = useTranslation('actionLog');
  const entries = useActivityLogStore((s) => s.entries);
  const labels = useLogLabels(i18n.language);
  const [activeFilters, setActiveFilters] = useState<ActiveFilter[]>([]);
  const [sort, setSort] = useState<SortState | null>(null);
  const [page, setPage] = useState(1);
  const index = useMemo(() => buildLogIndex(entries), [entries]);
  const filterSpecs = useLogFilterSpecs(entries, labels, t);
  const filters = useMemo(() => logFiltersOf(activeFilters), [activeFilters]);
  const shown = useMemo(() => sortRoots(filterRoots(index, filters), sort?.field === TIME_COLUMN ? sort.direction : null), [index, filters, sort]);
  const current = pageOfRoots(shown, page);
  const columns = useLogColumns(index, labels, t);

  const data = useMemo(() => new Map(current.rows.map((r) => [String(r.Id), r as unknown as EntityRecord])), [current.rows]);
  const pagination = useMemo<TablePagination>(
    () => ({
      displayedItemIds: current.rows.map((r) => String(r.Id)),
      currentPage: current.page,
      totalPages: current.pages,
      isLoading: false,
      previousPage: () => setPage(current.page - 1),
      nextPage: () => setPage(current.page + 1),
      goToPage: setPage,
    }),
    [current.rows, current.page, current.pages],
  );
  const onFilterChange = useCallback((next: ActiveFilter[]) => {
    setActiveFilters(next);
    setPage(1);
  }, []);
  const extraActions = useMemo<TableExtraAction[]>(
    () => [{ id: 'clear-log', icon: <Trash2 className="size-4" aria-hidden />, tooltip: t('clear'), variant: 'btn-error', onClick: () => useActivityLogStore.getState().clear() }],
    [t],
  );

  return (
    <div className="flex h-full min-h-0 flex-col p-3" data-testid="action-log" data-log-count={shown.length}>
      <GenericTable
        data={data}
        columns={columns}
        keyExtractor={keyOf}
        pagination={pagination}
        availableModes={ONLY_ROWS}
        sectionTitle={t('title')}
        sectionIcon={<ScrollText className="size-4" aria-hidden />}
        filterSpecs={filterSpecs}
        activeFilters={activeFilters}
        onFilterChange={onFilterChange}
        sortState={sort}
        onSortChange={setSort}
        extraActions={extraActions}
      />
    </div>
  );
}
