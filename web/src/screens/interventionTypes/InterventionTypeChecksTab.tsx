// The checks of an intervention type on the two-level tree (categories, checks), saved with the
// type, with the catalogue of typical checks to drag from.
import { ListChecks } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { CheckTreeSidebar } from '../../modules/checkTree/components/CheckTreeSidebar';
import { CheckTreeTable } from '../../modules/checkTree/components/CheckTreeTable';
import { TypicalCheckCatalogTab } from '../../modules/checkTree/components/TypicalCheckCatalogTab';
import { useCheckTreeDisplay } from '../../modules/checkTree/hooks/useCheckTreeDisplay';
import { useCheckTreeEditing } from '../../modules/checkTree/hooks/useCheckTreeEditing';
import { useCheckTreeTexts } from '../../modules/checkTree/hooks/useTypicalCheckTree';
import { INTERVENTION_CHECK_TREE } from '../../modules/checkTree/utils/CheckTreeEntity';
import { loadAllPages } from '../../modules/checkTree/utils/loadAllPages';
import { useInterventionCheckCatalogDrop, useInterventionCheckCommands } from './useInterventionCheckCommands';
import * as coreOps from '../../modules/interventionTypes/coreOps';

export function InterventionTypeChecksTab({ typeId }: { typeId: string }) {
  const { t } = useTranslation('interventionTypeSheet');
  const readOnly = useSheetReadOnly();
  useEffect(() => {
    void loadAllPages('deviceCategory');
  }, []);
  const display = useCheckTreeDisplay();
  const categories = useStoreCache(getStoreByName('deviceCategory'));
  const checks = useStoreCache(getStoreByName('interventionCheck'));
  const texts = useCheckTreeTexts();
  const nodes = useMemo(
    () => coreOps.buildInterventionCheckTree(typeId, categories, checks, { scopes: [], categories: display.categories }, texts),
    [typeId, categories, checks, display.categories, texts],
  );
  const editing = useCheckTreeEditing(INTERVENTION_CHECK_TREE, nodes, display);
  const [selectedIds, setSelectedIds] = useState<ReadonlySet<string>>(new Set());
  const selected = selectedIds.size === 1 ? (nodes.find((n) => selectedIds.has(n.Id)) ?? null) : null;
  const [focusRequest, setFocusRequest] = useState<{ rowId: string; tick: number } | null>(null);
  const focus = useCallback((rowId: string) => setFocusRequest((r) => ({ rowId, tick: (r?.tick ?? 0) + 1 })), []);
  const actions = useInterventionCheckCommands({ typeId, nodes, display, selected, focus });
  const drop = useInterventionCheckCatalogDrop(typeId, nodes, focus);
  return (
    <div className="flex h-full min-h-0 gap-3 p-2" data-intervention-type-checks={typeId}>
      <div className="min-w-0 flex-1">
        <CheckTreeTable
          entity={INTERVENTION_CHECK_TREE}
          nodes={nodes}
          editing={editing}
          title={t('tabs.checks')}
          sectionIcon={<ListChecks className="size-4" aria-hidden />}
          levels={2}
          readOnly={readOnly}
          extraActions={() => (readOnly ? [] : actions)}
          onSelectionChange={setSelectedIds}
          focusRowRequest={focusRequest}
          canDropExternal={drop.canDropExternal}
          onExternalDrop={drop.onExternalDrop}
        />
      </div>
      <CheckTreeSidebar entity={INTERVENTION_CHECK_TREE} checkId={selected?.Type === 'check' ? selected.Id : null} readOnly={readOnly} catalog={<TypicalCheckCatalogTab />} />
    </div>
  );
}
