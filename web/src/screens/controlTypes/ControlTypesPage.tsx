// The catalogue of typical checks: families, device categories and checks in one tree, filtered
// here by family, category and label, with the selected check's answers beside it.
import { ListChecks } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { CheckTreeSidebar } from '../../modules/checkTree/components/CheckTreeSidebar';
import { CheckTreeTable } from '../../modules/checkTree/components/CheckTreeTable';
import { useCheckTreeDisplay } from '../../modules/checkTree/hooks/useCheckTreeDisplay';
import { useCheckTreeEditing } from '../../modules/checkTree/hooks/useCheckTreeEditing';
import { useTypicalCheckTree } from '../../modules/checkTree/hooks/useTypicalCheckTree';
import { TYPICAL_CHECK_TREE } from '../../modules/checkTree/utils/CheckTreeEntity';
import { reloadCheckCatalogue } from '../../modules/checkTree/utils/loadAllPages';
import type { ActiveFilter } from '../../modules/tables/filters/ActiveFilter';
import type { FilterSpec } from '../../modules/tables/filters/FilterSpec';
import { useControlTypesCommands } from './useControlTypesCommands';
import * as coreOps from '../../modules/controlTypes/coreOps';

const SUGGESTIONS_PER_PAGE = 15;
const text = (v: unknown) => (typeof v === 'string' ? v : '');
const listOf = (value: unknown): string[] => (Array.isArray(value) ? value.map(String) : value === null || value === undefined || value === '' ? [] : [String(value)]);

/** The page's own reading of its filters, in the core's terms. */
export function checkTreeFilterOf(filters: readonly ActiveFilter[]): { familyIds: string[]; categoryIds: string[]; label: string } {
  const valueOf = (key: string) => filters.filter((f) => f.spec.key === key).flatMap((f) => listOf(f.value));
  return { familyIds: valueOf('family'), categoryIds: valueOf('category'), label: valueOf('label').join(' ').trim() };
}

export function ControlTypesPage() {
  const { t } = useTranslation('controlTypesPage');
  const [loaded, setLoaded] = useState(false);
  useEffect(() => {
    let live = true;
    void reloadCheckCatalogue().then(() => live && setLoaded(true));
    return () => {
      live = false;
    };
  }, []);
  const display = useCheckTreeDisplay();
  const [filters, setFilters] = useState<ActiveFilter[]>([]);
  const filter = useMemo(() => checkTreeFilterOf(filters), [filters]);
  const { tree, shown: nodes } = useTypicalCheckTree(display, filter);
  const editing = useCheckTreeEditing(TYPICAL_CHECK_TREE, tree, display);
  const [selectedIds, setSelectedIds] = useState<ReadonlySet<string>>(new Set());
  const selected = selectedIds.size === 1 ? (tree.find((n) => selectedIds.has(n.Id)) ?? null) : null;
  const [focusRequest, setFocusRequest] = useState<{ rowId: string; tick: number } | null>(null);
  const focus = useCallback((rowId: string) => setFocusRequest((r) => ({ rowId, tick: (r?.tick ?? 0) + 1 })), []);
  const actions = useControlTypesCommands({ nodes: tree, display, selected, focus });
  const families = useStoreCache(getStoreByName('checkFamily'));
  const categories = useStoreCache(getStoreByName('deviceCategory'));
  const filterSpecs = useMemo<FilterSpec[]>(() => {
    const options = (records: readonly Record<string, unknown>[]) => records.map((r) => ({ value: text(r.Id), label: text(r.Label) }));
    return [
      { key: 'family', type: 'multiselect', fieldName: 'CheckFamilyId', label: t('filters.family'), options: options(families) },
      { key: 'category', type: 'multiselect', fieldName: 'DeviceCategoryId', label: t('filters.category'), options: options(categories) },
      {
        key: 'label',
        type: 'text',
        fieldName: 'Label',
        label: t('filters.label'),
        getSuggestions: async (_field, search, page) => {
          const all = coreOps.checkLabelSuggestions(getStoreByName('typicalCheck')!.getItems(), search);
          return all.slice((page - 1) * SUGGESTIONS_PER_PAGE, page * SUGGESTIONS_PER_PAGE);
        },
      },
    ];
  }, [t, families, categories]);
  if (!loaded) return <p className="p-6 text-sm opacity-70">{t('loading')}</p>;
  const checkId = selected?.Type === 'check' ? selected.Id : null;
  return (
    <div className="flex h-full min-h-0 gap-3 p-3" data-control-types-page>
      <div className="card min-w-0 flex-1 border border-base-300 bg-base-100">
        <CheckTreeTable
          entity={TYPICAL_CHECK_TREE}
          nodes={nodes}
          editing={editing}
          title={t('title')}
          sectionIcon={<ListChecks className="size-4" aria-hidden />}
          levels={3}
          withSaveButtons
          extraActions={() => actions}
          onSelectionChange={setSelectedIds}
          focusRowRequest={focusRequest}
          filterSpecs={filterSpecs}
          activeFilters={filters}
          onFilterChange={setFilters}
        />
      </div>
      <CheckTreeSidebar entity={TYPICAL_CHECK_TREE} checkId={checkId} readOnly={false} />
    </div>
  );
}
