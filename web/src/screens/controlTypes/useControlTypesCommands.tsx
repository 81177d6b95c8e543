// The catalogue page's toolbar: add a family (and a first check), add a category to a family,
// duplicate a category's checks to another family or category, add a check.
import { Copy, FolderPlus, ListPlus, Plus } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { pickOption, type PickOption } from '../../modules/checkTree/components/PickOptionModal';
import type { CheckTreeDisplay } from '../../modules/checkTree/hooks/useCheckTreeDisplay';
import { useCheckTreeTexts } from '../../modules/checkTree/hooks/useTypicalCheckTree';
import { addCheckAt } from '../../modules/checkTree/utils/addCheckAt';
import { TYPICAL_CHECK_TREE } from '../../modules/checkTree/utils/CheckTreeEntity';
import { ALL_CATEGORIES_OPTION, categoryKeyOf, categoryOfOption, type CheckTreeNode } from '../../modules/checkTree/utils/CheckTreeNode';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import * as coreOps from '../../modules/controlTypes/coreOps';

const text = (v: unknown) => (typeof v === 'string' ? v : '');
const byLabel = (records: readonly EntityRecord[]): PickOption[] =>
  records
    .map((r) => ({ value: text(r.Id), label: text(r.Label) }))
    .filter((o) => o.value !== '')
    .sort((a, b) => a.label.localeCompare(b.label, undefined, { sensitivity: 'base' }));

export interface ControlTypesCommandsInput {
  nodes: readonly CheckTreeNode[];
  display: CheckTreeDisplay;
  selected: CheckTreeNode | null;
  focus(rowId: string): void;
}

/** Creates a plan's checks and values as they are, without the creation rules. */
export function createPlanned(checkStore: string, valueStore: string, plan: { checks: EntityRecord[]; values: EntityRecord[] }): void {
  getStoreByName(checkStore)!.createItemsLocally(plan.checks, { skipRules: true });
  if (plan.values.length > 0) getStoreByName(valueStore)!.createItemsLocally(plan.values, { skipRules: true });
}

export function useControlTypesCommands({ nodes, display, selected, focus }: ControlTypesCommandsInput): TableExtraAction[] {
  const { t } = useTranslation('controlTypesPage');
  const texts = useCheckTreeTexts();
  return useMemo(() => {
    const families = () => getStoreByName('checkFamily')!.getItems();
    const categories = () => getStoreByName('deviceCategory')!.getItems();
    const shownFamilies = new Set(nodes.filter((n) => n.Type === 'family').map((n) => n.Id));
    const presentKeys = (scope: string) => nodes.filter((n) => n.Type === 'category' && n.ScopeId === scope).map((n) => categoryKeyOf(n.DeviceCategoryId));
    const categoryOptions = (scope: string) => coreOps.checkCategoryOptions(categories(), presentKeys(scope), texts);

    const addFamily = async () => {
      const choice = await pickOption({
        title: t('actions.addFamily'),
        icon: FolderPlus,
        main: { label: t('pick.family'), options: byLabel(families()).filter((o) => !shownFamilies.has(o.value)) },
        emptyText: t('pick.noFamily'),
        second: { label: t('pick.category'), options: [{ value: ALL_CATEGORIES_OPTION, label: texts.allCategories }, ...byLabel(categories())] },
      });
      if (!choice) return;
      display.showScope(choice.main);
      if (choice.second === null) {
        focus(choice.main);
        return;
      }
      const category = categoryOfOption(choice.second);
      display.showCategory(choice.main, categoryKeyOf(category));
      focus(getStoreByName('typicalCheck')!.createItemLocally({ CheckFamilyId: choice.main, DeviceCategoryId: category, Label: '' }));
    };
    const addCategory = async (family: CheckTreeNode) => {
      const choice = await pickOption({ title: t('actions.addCategory'), icon: ListPlus, main: { label: t('pick.category'), options: categoryOptions(family.Id) }, emptyText: t('pick.noCategory') });
      if (!choice) return;
      const key = categoryKeyOf(categoryOfOption(choice.main));
      display.showCategory(family.Id, key);
      focus(`${family.Id}|${key}`);
    };
    const duplicateCategory = async (source: CheckTreeNode) => {
      const title = t('actions.duplicateCategory');
      const choice = await pickOption({
        title: t('pick.duplicateTo'),
        icon: Copy,
        main: { label: t('pick.family'), options: byLabel(families()) },
        emptyText: t('pick.noFamily'),
        second: { label: t('pick.category'), options: byLabel(categories()), required: true },
      });
      if (!choice) return;
      const checks = getStoreByName('typicalCheck')!;
      const plan = coreOps.planTypicalCheckDuplicate({ familyId: source.ScopeId, categoryId: source.DeviceCategoryId },
        { familyId: choice.main, categoryId: choice.second },
        checks.getItems(),
        getStoreByName('typicalCheckValue')!.getItems(),
        [...checks.deletedItemIds],
      );
      if (plan.checks.length === 0) {
        notify.info(t('messages.nothingToDuplicate'), title);
        return;
      }
      createPlanned('typicalCheck', 'typicalCheckValue', plan);
      display.showScope(choice.main);
      focus(String(plan.checks[0]!.Id));
    };

    const family = selected?.Type === 'family' ? selected : null;
    const category = selected?.Type === 'category' ? selected : null;
    const placeable = selected !== null && selected.Type !== 'family' ? selected : null;
    return [
      { id: 'add-family', icon: <FolderPlus className="size-4" />, tooltip: t('actions.addFamily'), onClick: () => void addFamily() },
      { id: 'add-category', icon: <ListPlus className="size-4" />, tooltip: t('actions.addCategory'), disabled: family === null, onClick: () => family && void addCategory(family) },
      { id: 'duplicate-category', icon: <Copy className="size-4" />, tooltip: t('actions.duplicateCategory'), disabled: category === null, onClick: () => category && void duplicateCategory(category) },
      {
        id: 'add-check',
        icon: <Plus className="size-4" />,
        tooltip: t('actions.addCheck'),
        variant: 'btn-primary',
        disabled: placeable === null,
        onClick: () => placeable && focus(addCheckAt(TYPICAL_CHECK_TREE, nodes, placeable)),
      },
    ];
  }, [t, texts, nodes, display, selected, focus]);
}
