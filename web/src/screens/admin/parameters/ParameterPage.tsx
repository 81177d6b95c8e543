// The company parameter page: the section tree, the search, the save and revert bar, and the
// rows of the chosen section (or of the search) laid out by their declared lines.
import { Loader2, RotateCcw, Save, Search, Settings } from 'lucide-react';
import { memo, useCallback, useEffect, useMemo, useState } from 'react';
import { useInterfaceTranslation } from '../../../kit/hooks/useInterfaceTranslation';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreSelector } from '../../../data/hooks/useStoreSelector';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { registerReferenceTables } from '../../../modules/tabs/hooks/useTabNavigation';
import { useMayAdminister } from '../../../modules/session/hooks/useMayAdminister';
import { userConfigStore } from '../../../modules/userConfig/state/userConfigStore';
import { type ParameterDescriptor, parameterPageCatalog } from '../adminCatalogues';
import { SectionTree, type SectionTreeSection } from '../SectionTree';
import { parameterStore, recordsByName } from './parameterEdits';
import { ParameterRow, type ParameterRowContext } from './ParameterRow';
import { ParameterSearchResults } from './ParameterSearchResults';
import { hasParameterPageChanges, revertParameterPage, saveParameterPage } from './saveParameterPage';
import { SECTION_ICONS } from './sectionIcons';
import { useAnyStoreVersion } from './useAnyStoreVersion';
import * as coreOps from '../../../modules/admin/coreOps';


export interface ParameterNavigation {
  section?: string;
  subsection?: string;
  entity?: string;
  _ts?: number;
}

const NO_RECORDS: readonly EntityRecord[] = [];
const NO_IDS: ReadonlySet<string> = new Set();
const NO_ROWS: readonly number[] = [];
/** The pause in typing after which the section tree shows the search's counts. */
const TREE_PAUSE_MS = 120;

export function ParameterPage({ navigateTo }: { navigateTo?: ParameterNavigation }) {
  const { t, i18n } = useInterfaceTranslation('parameterPage');
  const catalog = parameterPageCatalog();
  const store = parameterStore();
  const version = useStoreVersion(store);
  const records = useMemo(() => store?.getItems() ?? NO_RECORDS, [store, version]); // eslint-disable-line react-hooks/exhaustive-deps
  const modifiedIds = store?.modifiedItemIds ?? NO_IDS;
  const isLoading = useStoreSelector(store, (s) => s.isLoading, Object.is, false);
  const userVersion = useStoreVersion(userConfigStore());
  const pendingVersion = useAnyStoreVersion();
  const [search, setSearch] = useState('');
  const [selected, setSelected] = useState<{ section: string | null; subsection: string | null }>({ section: null, subsection: null });
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const [saving, setSaving] = useState(false);
  const [preselected, setPreselected] = useState<{ entity: string; ts: number } | undefined>();

  useEffect(() => {
    if (store && store.itemsCache.size === 0 && !store.isLoading) void store.getAll(500, 1);
  }, [store]);
  useEffect(() => registerReferenceTables(catalog.referenceTables.map((r) => r.entity)), [catalog]);

  useEffect(() => {
    if (!navigateTo?.section) return;
    setSearch('');
    setSelected({ section: navigateTo.section, subsection: navigateTo.subsection ?? null });
    if (navigateTo.entity) setPreselected({ entity: navigateTo.entity, ts: navigateTo._ts ?? Date.now() });
  }, [navigateTo?.section, navigateTo?.subsection, navigateTo?.entity, navigateTo?._ts]);

  const byName = useMemo(() => recordsByName(records), [records]);
  const parameterLabel = useFieldLabeler('parameter');
  const rowLabel = useCallback(
    (row: ParameterDescriptor) =>
      row.labelText ? t(row.labelText) : row.scope === 'user' ? t(`userConfigs.${row.name}.label`) : parameterLabel(row.name),
    [t, parameterLabel],
  );
  const labels = useMemo(() => {
    const rows: Record<string, string> = {};
    for (const row of catalog.registry) rows[row.name] = rowLabel(row);
    const sections: Record<string, string> = {};
    const subsections: Record<string, string> = {};
    for (const s of catalog.sections) {
      sections[s.key] = t(`categories.${s.key}`);
      for (const sub of [...s.subsections, ...(s.key === 'utilisateur' ? ['libraryFavorites'] : [])])
        subsections[`${s.key}/${sub}`] = t(`sections.${s.key}.${sub}`);
    }
    return { rows, sections, subsections };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the language changes the labels
  }, [catalog, rowLabel, i18n.language]);

  const typed = useMemo(() => {
    const values: Record<string, unknown> = {};
    for (const key of catalog.visibilityParamKeys) values[key] = store ? coreOps.parameterTypedValue('parameter', key) : null;
    return values;
    // eslint-disable-next-line react-hooks/exhaustive-deps -- re-read on every change of the records
  }, [catalog, store, records]);
  // Every visible row stays drawn; a section only hides the others, and a search draws its
  // found rows apart, only those in sight.
  // The core folds the labels once per language; a keystroke sends only its text.
  const searchLabels = useMemo(() => {
    coreOps.parameterPageLabels(labels);
    return labels;
  }, [labels]);
  const layoutView = useMemo(() => coreOps.parameterPageView(typed, '', searchLabels), [typed, searchLabels]);
  const searching = search.trim() !== '';
  const layout = useMemo(() => groupRows(layoutView.rows, catalog.registry), [layoutView, catalog]);

  // The page's own view (all, or the chosen section) stays drawn, untouched, under the
  // results of a search: clearing the search shows it again without styling or laying it out.
  const pageShown = useMemo(() => {
    if (selected.section === null) return new Set(layoutView.rows);
    return new Set(
      layoutView.rows.filter((i) => {
        const r = catalog.registry[i]!;
        return r.section === selected.section && (selected.subsection === null || r.subsection === selected.subsection);
      }),
    );
  }, [layoutView, catalog, selected]);
  // While searching, the view as it was when the search began (taken by the key that began it).
  const [shownAtSearch, setShownAtSearch] = useState<ReadonlySet<number> | null>(null);
  const cardsShown = searching && shownAtSearch ? shownAtSearch : pageShown;

  // The tree's counts and hidden sections follow the search once typing pauses: restyling,
  // laying out and painting the tree (a count badge added to each section, sections hidden or
  // shown again) was a third of the first letter's frame, and of the frame that clears the
  // search. Waiting for frames instead (two painted frames after the key) kept the page asking
  // for frames after every key, so that a key typed soon after met a frame clock already
  // running and waited for its next tick (up to a frame) before its own frame began.
  const [treeView, setTreeView] = useState({ view: layoutView, searching });
  const resultsView = useMemo(
    () => (searching ? coreOps.parameterPageView(typed, search, null) : null),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- searchLabels: the labels the core holds
    [typed, search, searchLabels, searching],
  );
  const view = resultsView ?? layoutView;
  useEffect(() => {
    if (treeView.view === view && treeView.searching === searching) return;
    const timer = setTimeout(() => setTreeView({ view, searching }), TREE_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [view, searching, treeView]);
  // A search hides the sections and entries where it finds nothing, kept in the tree: each
  // keystroke removed some and made others again, with their buttons and icons.
  const tree = useMemo<SectionTreeSection[]>(
    () =>
      catalog.sections.map((s) => ({
        key: s.key,
        label: labels.sections[s.key] ?? s.key,
        icon: SECTION_ICONS[s.icon],
        count: treeView.view.sections[s.key] ?? 0,
        hidden: treeView.searching && !treeView.view.sections[s.key],
        entries: s.subsections.map((sub) => {
          const count = treeView.view.subsections[`${s.key}/${sub}`] ?? 0;
          return { key: sub, label: labels.subsections[`${s.key}/${sub}`] ?? sub, count, hidden: treeView.searching && count === 0 };
        }),
      })),
    [catalog, labels, treeView],
  );

  void pendingVersion;
  const dirty = hasParameterPageChanges();
  const refusal = useMayAdminister() ? undefined : t('administratorsOnly');
  const ctx = useMemo<ParameterRowContext>(
    () => ({ records: byName, modifiedIds, label: rowLabel, preselectedEntity: preselected, version, userVersion, refusal }),
    [byName, modifiedIds, rowLabel, preselected, version, userVersion, refusal],
  );

  const onSave = async () => {
    setSaving(true);
    try {
      await saveParameterPage();
    } finally {
      setSaving(false);
    }
  };

  if (isLoading && records.length === 0) {
    return (
      <div className="flex h-full items-center justify-center gap-2" data-testid="parameter-page-loading">
        <Loader2 className="size-5 animate-spin" aria-hidden />
        {t('loading')}
      </div>
    );
  }

  return (
    <div className="flex h-full min-h-0 flex-col gap-3 p-3" data-testid="parameter-page">
      {refusal && (
        <p role="note" className="text-sm text-warning" data-testid="parameter-refusal">
          {refusal}
        </p>
      )}
      <div className="flex items-center gap-2">
        <label className="input input-sm flex w-96 items-center gap-2">
          <Search className="size-4 opacity-60" aria-hidden />
          <input
            type="search"
            className="grow"
            placeholder={t('searchPlaceholder')}
            value={search}
            onChange={(e) => {
              if (search.trim() === '' && e.target.value.trim() !== '') setShownAtSearch(pageShown);
              setSearch(e.target.value);
              setSelected((s) => (s.section === null && s.subsection === null ? s : { section: null, subsection: null }));
            }}
          />
        </label>
        <button type="button" className="btn btn-primary btn-sm" disabled={!dirty || saving} onClick={() => void onSave()}>
          {saving ? <Loader2 className="size-4 animate-spin" aria-hidden /> : <Save className="size-4" aria-hidden />}
          {t('save')}
        </button>
        <button type="button" className="btn btn-ghost btn-sm" disabled={!dirty || saving} onClick={revertParameterPage}>
          <RotateCcw className="size-4" aria-hidden />
          {t('revert')}
        </button>
      </div>
      <div className="flex min-h-0 flex-1 gap-3">
        <SectionTree
          testId="parameter-tree"
          sections={tree}
          selectedSection={selected.section}
          selectedEntry={selected.subsection}
          openSections={open}
          showCounts={treeView.searching}
          onSectionClick={(key) => {
            setSelected({ section: key, subsection: null });
            setOpen((o) => {
              const next = new Set(o);
              if (next.has(key)) next.delete(key);
              else next.add(key);
              return next;
            });
          }}
          onEntryClick={(section, sub) =>
            setSelected((s) => (s.section === section && s.subsection === sub ? { section, subsection: null } : { section, subsection: sub }))
          }
          toolbar={
            <div className="flex flex-wrap gap-1">
              <button type="button" className="btn btn-xs" disabled={selected.section === null} onClick={() => setSelected({ section: null, subsection: null })}>
                {t('showAll')}
              </button>
              <button type="button" className="btn btn-xs" onClick={() => setOpen(new Set(catalog.sections.map((s) => s.key)))}>
                {t('expandAll')}
              </button>
              <button type="button" className="btn btn-xs" onClick={() => setOpen(new Set())}>
                {t('collapseAll')}
              </button>
            </div>
          }
        />
        <div className="relative min-h-0 flex-1">
          {/* Under a search's results the page's own view is clipped to nothing: it is then not
              painted at all, where it was painted and merged into the frame's layers at every
              keystroke, unseen under the results. A clip leaves its style, its layout and its
              scroll as they are (hiding it would style every row again, twice a search), and it
              follows the attribute the search already sets: a change of the element's classes
              styled all its rows again. */}
          <div
            className="absolute inset-0 overflow-y-auto pr-1 aria-hidden:[clip:rect(0_0_0_0)]"
            data-testid="parameter-content"
            aria-hidden={searching || undefined}
          >
            {cardsShown.size === 0 && <p className="p-6 text-center opacity-70">{t('noResult')}</p>}
            <ParameterCards layout={layout} shown={cardsShown} ctx={ctx} />
          </div>
          <ParameterSearchResults rows={resultsView?.rows ?? NO_ROWS} ctx={ctx} query={searching ? search : ''} active={searching} />
        </div>
      </div>
    </div>
  );
}

interface RowAt {
  row: ParameterDescriptor;
  /** Its place in the registry: a setting shown in two places is two rows. */
  index: number;
}
interface SectionLayout {
  key: string;
  subsections: { key: string; lines: RowAt[][] }[];
}

/** The rows grouped by section (a card each) and subsection, consecutive rows of a line side by side. */
function groupRows(indices: readonly number[], registry: readonly ParameterDescriptor[]): SectionLayout[] {
  const sections: SectionLayout[] = [];
  for (const index of indices) {
    const row = registry[index]!;
    let section = sections.find((s) => s.key === row.section);
    if (!section) sections.push((section = { key: row.section, subsections: [] }));
    let sub = section.subsections.find((s) => s.key === row.subsection);
    if (!sub) section.subsections.push((sub = { key: row.subsection, lines: [] }));
    const last = sub.lines[sub.lines.length - 1];
    if (row.row && last && last[0]!.row.row === row.row) last.push({ row, index });
    else sub.lines.push([{ row, index }]);
  }
  return sections;
}

/** The laid-out rows, those not in `shown` hidden with their empty lines, subsections and cards. */
const ParameterCards = memo(function ParameterCards({ layout, shown, ctx }: { layout: SectionLayout[]; shown: ReadonlySet<number>; ctx: ParameterRowContext }) {
  const { t } = useInterfaceTranslation('parameterPage');
  const catalog = parameterPageCatalog();
  return (
    <div className="flex flex-col gap-4">
      {layout.map((section) => {
        const Icon = SECTION_ICONS[catalog.sections.find((s) => s.key === section.key)?.icon ?? ''] ?? Settings;
        const title = t(`categories.${section.key}`);
        const sectionShown = section.subsections.some((sub) => sub.lines.some((line) => line.some((r) => shown.has(r.index))));
        return (
          // A card out of sight is laid out and painted only when scrolled near. Its paint
          // containment would make it the frame of its selects' lists (fixed panels placed in
          // the window), which then opened off their field, clipped by the card: the card that
          // holds the focus (an open select) is drawn without it.
          <section
            key={section.key}
            className="card border border-base-300 bg-base-100 [content-visibility:auto] [contain-intrinsic-size:auto_800px] focus-within:[content-visibility:visible]"
            data-section-card={section.key}
            hidden={!sectionShown}
          >
            <div className="card-body gap-3 p-4">
              <h3 className="card-title text-base">
                <Icon className="size-5" />
                {title}
              </h3>
              {section.subsections.map((sub) => (
                <SubsectionBlock
                  key={sub.key}
                  section={section.key}
                  sub={sub}
                  sectionTitle={title}
                  shownKey={sub.lines.map((line) => line.map((r) => (shown.has(r.index) ? '1' : '0')).join('')).join('|')}
                  shown={shown}
                  ctx={ctx}
                />
              ))}
            </div>
          </section>
        );
      })}
    </div>
  );
});

interface SubsectionProps {
  section: string;
  sub: SectionLayout['subsections'][number];
  sectionTitle: string;
  /** Which of its rows are shown, as text: the block is drawn again only when that changes. */
  shownKey: string;
  shown: ReadonlySet<number>;
  ctx: ParameterRowContext;
}

/**
 * A subsection's rows, those not shown hidden. A keystroke draws again only the subsections
 * whose shown rows it changes; one out of sight is not laid out until scrolled near.
 */
const SubsectionBlock = memo(
  function SubsectionBlock({ section, sub, sectionTitle, shown, ctx }: SubsectionProps) {
    const { t } = useInterfaceTranslation('parameterPage');
    const subTitle = t(`sections.${section}.${sub.key}`);
    const subShown = sub.lines.some((line) => line.some((r) => shown.has(r.index)));
    return (
      <div
        className="flex flex-col gap-2"
        data-subsection={`${section}/${sub.key}`}
        hidden={!subShown}
      >
        {subTitle !== sectionTitle && <h4 className="text-sm font-semibold text-primary">{subTitle}</h4>}
        <div className="grid gap-3" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(280px, 1fr))' }}>
          {sub.lines.map((line) => {
            const visible = line.filter((r) => shown.has(r.index));
            const full = visible.some((r) => r.row.fullWidth) || visible.length > 1;
            return (
              <div
                key={line[0]!.index}
                hidden={visible.length === 0}
                className={full ? 'col-span-full grid gap-3' : ''}
                style={visible.length > 1 ? { gridTemplateColumns: `repeat(${visible.length}, minmax(0, 1fr))` } : undefined}
              >
                {line.map((r) => (
                  <div key={r.index} data-row={r.row.name} hidden={!shown.has(r.index)}>
                    <ParameterRow row={r.row} ctx={ctx} />
                  </div>
                ))}
              </div>
            );
          })}
        </div>
      </div>
    );
  },
  (a, b) => a.shownKey === b.shownKey && a.sub === b.sub && a.ctx === b.ctx && a.sectionTitle === b.sectionTitle && a.section === b.section,
);
