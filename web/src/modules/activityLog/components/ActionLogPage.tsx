// The action log (tab "logs"): each user edit, save, revert, hub change or missing parameter a
// root line, the changes rules made in cascade drawn as a tree below it.
import { ScrollText, Trash2 } from 'lucide-react';
import { Fragment, memo, useMemo, useState } from 'react';
import { type TFunction } from 'i18next';
import { useTranslation } from 'react-i18next';
import { callCore } from '../../../core/callCore';
import { relationConfigOf } from '../../../data/relations/relationConfigOf';
import { getStoreByName, hasStore } from '../../../data/stores/storeRegistry';
import { storeRecordLabel } from '../../../kit/search/storeRecordLabel';
import { ACTION_LOG_KIND_BADGES } from '../../documentation/utils/ACTION_LOG_KIND_BADGES';
import { resolveUclDocId } from '../../documentation/state/libraryLookups';
import { openUclViewer } from '../../documentation/utils/openUclViewer';
import { useActivityLogStore } from '../state/useActivityLogStore';
import type { ActionLogEntry } from '../utils/ActionLogEntry';
import { ACTION_LOG_KIND_LABELS } from '../utils/ACTION_LOG_KIND_LABELS';
import { buildLogIndex, type CascadeLine, cascadeLines, filterRoots, type LogFilters, type LogIndex, type LogLabels, logChoices, pageOfRoots } from '../utils/actionLogTree';
import { lowerFirst } from '../../../utils/lowerFirst';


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
    const safe = (op: string, ...args: unknown[]) => {
      try {
        return callCore<string>(op, ...args);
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
    const entity = once((_, name) => (name && hasStore(name) ? safe('getEntityLabel', name, language) || name : name));
    const field = once((_, entityName, fieldName) => (hasStore(entityName) ? safe('getFieldLabel', entityName, fieldName, language) || fieldName : fieldName));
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

const Row = memo(function Row({ root, index, labels, t }: { root: ActionLogEntry; index: LogIndex; labels: LogLabels; t: TFunction }) {
  const lines = useMemo(() => cascadeLines(root, index, labels), [root, index, labels]);
  const action = root.action ?? '';
  const item = rootItemText(root, t);
  return (
    <tr data-log-root={root.Id} className="align-top">
      <td className="whitespace-nowrap">{root.timeLabel}</td>
      <td>{labels.entity(root.entityName ?? '')}</td>
      <td>
        <span className={`badge badge-sm whitespace-nowrap ${ACTION_LOG_KIND_BADGES[action] ?? 'badge-ghost'}`}>{t(`kinds.${action}`, { defaultValue: ACTION_LOG_KIND_LABELS[action] ?? action })}</span>
      </td>
      <td className="max-w-[180px] truncate" title={action === 'parameterMissing' ? t('parameterMissing', { key: root.itemDisplay ?? '' }) : item}>
        {item}
      </td>
      <td>
        {/* A cascade out of sight is neither styled nor laid out until scrolled near (a page holds 50, the screen a few). */}
        <pre className="m-0 font-mono text-xs leading-5 whitespace-pre" data-testid="log-cascade" style={{ contentVisibility: 'auto', containIntrinsicSize: `auto 600px auto ${lines.length * 20}px` }}>
          {lines.map((l, i) => (
            <Fragment key={i}>
              {i > 0 && '\n'}
              <Line line={l} t={t} />
            </Fragment>
          ))}
        </pre>
      </td>
      <td className="whitespace-nowrap">{root.source === 'websocket' ? `📡 ${t('sources.websocket')}` : `👤 ${t('sources.user')}`}</td>
    </tr>
  );
});

export function ActionLogPage() {
  const { t, i18n } = useTranslation('actionLog');
  const entries = useActivityLogStore((s) => s.entries);
  const labels = useLogLabels(i18n.language);
  const [filters, setFilters] = useState<LogFilters>({});
  const [page, setPage] = useState(1);
  const index = useMemo(() => buildLogIndex(entries), [entries]);
  const choices = useMemo(() => logChoices(entries), [entries]);
  const shown = useMemo(() => filterRoots(index, filters), [index, filters]);
  const current = pageOfRoots(shown, page);
  const setFilter = (patch: LogFilters) => {
    setFilters((f) => ({ ...f, ...patch }));
    setPage(1);
  };

  return (
    <div className="flex h-full min-h-0 flex-col gap-3 p-3" data-testid="action-log">
      <div className="flex flex-wrap items-center gap-2">
        <h2 className="mr-4 flex items-center gap-2 text-lg font-semibold">
          <ScrollText className="size-5" aria-hidden />
          {t('title')}
        </h2>
        <select className="select select-sm w-44" aria-label={t('filters.entity')} value={filters.entity ?? ''} onChange={(e) => setFilter({ entity: e.target.value || undefined })}>
          <option value="">{t('filters.entity')}</option>
          {choices.entities.map((n) => (
            <option key={n} value={n}>
              {labels.entity(n)}
            </option>
          ))}
        </select>
        <select className="select select-sm w-48" aria-label={t('filters.action')} value={filters.action ?? ''} onChange={(e) => setFilter({ action: e.target.value || undefined })}>
          <option value="">{t('filters.action')}</option>
          {Object.entries(ACTION_LOG_KIND_LABELS).map(([k, l]) => (
            <option key={k} value={k}>
              {t(`kinds.${k}`, { defaultValue: l })}
            </option>
          ))}
        </select>
        <input className="input input-sm w-56" aria-label={t('filters.item')} placeholder={t('filters.itemPlaceholder')} value={filters.item ?? ''} onChange={(e) => setFilter({ item: e.target.value })} />
        {choices.rules.length > 0 && (
          <select className="select select-sm w-56" aria-label={t('filters.rule')} value={filters.rule ?? ''} onChange={(e) => setFilter({ rule: e.target.value || undefined })}>
            <option value="">{t('filters.rule')}</option>
            {choices.rules.map((r) => (
              <option key={r} value={r}>
                {r}
              </option>
            ))}
          </select>
        )}
        <button type="button" className="btn btn-error btn-sm ml-auto" onClick={() => useActivityLogStore.getState().clear()}>
          <Trash2 className="size-4" aria-hidden />
          {t('clear')}
        </button>
      </div>
      <div className="min-h-0 flex-1 overflow-auto rounded border border-base-300">
        <table className="table table-sm table-pin-rows">
          <thead>
            <tr>
              <th className="w-[90px]">{t('columns.time')}</th>
              <th className="w-[120px]">{t('columns.entity')}</th>
              <th className="w-[130px]">{t('columns.action')}</th>
              <th className="w-[180px]">{t('columns.item')}</th>
              <th className="min-w-[1000px]">{t('columns.cascade')}</th>
              <th className="w-[120px]">{t('columns.source')}</th>
            </tr>
          </thead>
          <tbody>
            {current.rows.map((root) => (
              <Row key={root.Id} root={root} index={index} labels={labels} t={t} />
            ))}
          </tbody>
        </table>
      </div>
      <div className="flex items-center justify-end gap-2 text-sm">
        <span data-testid="log-count">{shown.length}</span>
        <div className="join">
          <button type="button" className="btn join-item btn-sm" disabled={current.page <= 1} onClick={() => setPage(current.page - 1)}>
            «
          </button>
          <span className="btn join-item btn-sm pointer-events-none" data-testid="log-page">
            {current.page} / {current.pages}
          </span>
          <button type="button" className="btn join-item btn-sm" disabled={current.page >= current.pages} onClick={() => setPage(current.page + 1)}>
            »
          </button>
        </div>
      </div>
    </div>
  );
}
