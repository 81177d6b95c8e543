// The intervention type's checks: importing another type's checks, adding a category, adding a
// check, and the catalogue's checks dropped on the tree.
import { Download, ListPlus, Plus } from 'lucide-react';
import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { loadEntityRelations } from '../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { pickOption, type PickOption } from '../../modules/checkTree/components/PickOptionModal';
import { CATALOG_KINDS } from '../../modules/checkTree/components/TypicalCheckCatalogTab';
import type { CheckTreeDisplay } from '../../modules/checkTree/hooks/useCheckTreeDisplay';
import { useCheckTreeTexts } from '../../modules/checkTree/hooks/useTypicalCheckTree';
import { addCheckAt } from '../../modules/checkTree/utils/addCheckAt';
import { INTERVENTION_CHECK_TREE } from '../../modules/checkTree/utils/CheckTreeEntity';
import { categoryKeyOf, categoryNodeId, categoryOfOption, type CheckTreeNode } from '../../modules/checkTree/utils/CheckTreeNode';
import type { ExternalDrop } from '../../modules/lines/components/HierarchicalDragController';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import { createPlanned } from '../controlTypes/useControlTypesCommands';
import * as coreOps from '../../modules/interventionTypes/coreOps';

type Plan = { checks: EntityRecord[]; values: EntityRecord[] };
const text = (v: unknown) => (typeof v === 'string' ? v : '');
const checksStore = () => getStoreByName('interventionCheck')!;
const valuesStore = () => getStoreByName('interventionCheckValue')!;
const deletedChecks = () => [...checksStore().deletedItemIds];

/** Creates what a plan holds and focuses its first check; false when it holds nothing. */
function applyPlan(plan: Plan, focus: (id: string) => void): boolean {
  if (plan.checks.length === 0) return false;
  createPlanned('interventionCheck', 'interventionCheckValue', plan);
  focus(String(plan.checks[0]!.Id));
  return true;
}

export interface InterventionCheckCommandsInput {
  typeId: string;
  nodes: readonly CheckTreeNode[];
  display: CheckTreeDisplay;
  selected: CheckTreeNode | null;
  focus(rowId: string): void;
}

export function useInterventionCheckCommands({ typeId, nodes, display, selected, focus }: InterventionCheckCommandsInput): TableExtraAction[] {
  const { t } = useTranslation('interventionTypeSheet');
  const texts = useCheckTreeTexts();
  return useMemo(() => {
    const importFromType = async () => {
      const title = t('checks.importFromType');
      const types = getStoreByName('interventionType')!;
      await types.getAll(500, 1);
      const options: PickOption[] = types
        .getItems()
        .filter((r) => text(r.Id) !== '' && r.Id !== typeId)
        .map((r) => ({ value: text(r.Id), label: text(r.Label) }))
        .sort((a, b) => a.label.localeCompare(b.label, undefined, { sensitivity: 'base' }));
      const choice = await pickOption({ title: t('checks.importTitle'), icon: Download, main: { label: t('checks.sourceType'), options }, emptyText: t('checks.noOtherType') });
      if (!choice) return;
      // The source type's checks and their values, which the tab may never have loaded.
      await loadEntityRelations('interventionType', choice.main, ['interventionCheck.interventionCheckValue']);
      const plan = coreOps.planInterventionCheckCopy({ typeId: choice.main }, { typeId }, 'labelOnly', checksStore().getItems(), valuesStore().getItems(), deletedChecks());
      if (!applyPlan(plan, focus)) notify.info(t('checks.nothingToImport'), title);
    };
    const addCategory = async () => {
      const present = nodes.filter((n) => n.Type === 'category').map((n) => categoryKeyOf(n.DeviceCategoryId));
      const options = coreOps.checkCategoryOptions(getStoreByName('deviceCategory')!.getItems(), present, texts);
      const choice = await pickOption({ title: t('checks.addCategory'), icon: ListPlus, main: { label: t('checks.deviceCategory'), options }, emptyText: t('checks.noCategory') });
      if (!choice) return;
      const category = categoryOfOption(choice.main);
      display.showCategory(typeId, categoryKeyOf(category));
      focus(categoryNodeId(typeId, category));
    };
    const placeable = selected !== null && selected.Type !== 'family' ? selected : null;
    return [
      { id: 'import-from-type', icon: <Download className="size-4" />, tooltip: t('checks.importFromType'), onClick: () => void importFromType() },
      { id: 'add-category', icon: <ListPlus className="size-4" />, tooltip: t('checks.addCategory'), onClick: () => void addCategory() },
      {
        id: 'add-check',
        icon: <Plus className="size-4" />,
        tooltip: t('checks.addCheck'),
        variant: 'btn-primary',
        disabled: placeable === null,
        onClick: () => placeable && focus(addCheckAt(INTERVENTION_CHECK_TREE, nodes, placeable)),
      },
    ];
  }, [t, texts, typeId, nodes, display, selected, focus]);
}

/** The catalogue's typical checks under a dropped row, in Position order, each with its values. */
export function catalogueSources(kind: string, node: CheckTreeNode): { label: unknown; values: EntityRecord[]; categoryId: string | null }[] {
  const checks = getStoreByName('typicalCheck')!;
  const values = getStoreByName('typicalCheckValue')!;
  const live = checks.getItems().filter((c) => !checks.isItemDeleted(String(c.Id)));
  const chosen =
    kind === CATALOG_KINDS.check
      ? live.filter((c) => c.Id === node.Id)
      : live.filter((c) => c.CheckFamilyId === node.ScopeId && (kind === CATALOG_KINDS.family || (c.DeviceCategoryId ?? null) === node.DeviceCategoryId));
  const ordered = coreOps.flattenLineTree(chosen.map((c) => ({ ...c, ParentId: null })));
  return ordered.map((c) => ({
    label: c.Label ?? null,
    values: values.getItems().filter((v) => v.TypicalCheckId === c.Id && !values.isItemDeleted(String(v.Id))),
    categoryId: typeof c.DeviceCategoryId === 'string' ? c.DeviceCategoryId : null,
  }));
}

/** Drops from the catalogue: into a category at the drop place, or at the root each to its own category's end. */
export function useInterventionCheckCatalogDrop(typeId: string, nodes: readonly CheckTreeNode[], focus: (id: string) => void) {
  const { t } = useTranslation('interventionTypeSheet');
  const canDropExternal = useCallback((kind: string, _payload: unknown, parent: EntityRecord | null) => {
    if (kind === CATALOG_KINDS.check) return parent?.Type === 'category';
    return (kind === CATALOG_KINDS.family || kind === CATALOG_KINDS.category) && (parent === null || parent.Type === 'category');
  }, []);
  const onExternalDrop = useCallback(
    (drop: ExternalDrop) => {
      const node = drop.payload as CheckTreeNode;
      const sources = catalogueSources(drop.kind, node);
      const importInto = (categoryId: string | null, group: typeof sources, slot: { after: string | null; before: string | null } | null) =>
        coreOps.planInterventionCheckImport(group.map(({ label, values }) => ({ label, values })), { typeId, categoryId }, 'labelAndValues', slot, checksStore().getItems(), valuesStore().getItems(), deletedChecks());
      const plans: Plan[] = [];
      const parent = drop.target.parentId ? nodes.find((n) => n.Id === drop.target.parentId) : undefined;
      if (parent?.Type === 'category') {
        const siblings = nodes.filter((n) => n.Type === 'check' && n.ParentId === parent.Id);
        const after = siblings[drop.target.insertIndex - 1]?.Position ?? null;
        const before = siblings[drop.target.insertIndex]?.Position ?? null;
        plans.push(importInto(parent.DeviceCategoryId, sources, { after: after || null, before: before || null }));
      } else {
        const groups = new Map<string | null, typeof sources>();
        for (const s of sources) groups.set(s.categoryId, [...(groups.get(s.categoryId) ?? []), s]);
        for (const [categoryId, group] of groups) plans.push(importInto(categoryId, group, null));
      }
      const all: Plan = { checks: plans.flatMap((p) => p.checks), values: plans.flatMap((p) => p.values) };
      if (!applyPlan(all, focus)) notify.info(t('checks.nothingFromCatalogue'), t('checks.catalogue'));
    },
    [typeId, nodes, focus, t],
  );
  return { canDropExternal, onExternalDrop };
}
