// The views tab of the configuration modal: the views on the left, the visible and available
// columns on the right.
import { useMemo } from 'react';
import type { ViewsPanelState } from '../hooks/useViewsPanel';
import type { ViewColumnItem } from '../state/ViewColumnItem';
import { DualListEditor } from './DualListEditor';
import { DualListGroup } from './DualListGroup';
import { PresetListPanel } from './PresetListPanel';
import { presetPanelProps } from '../utils/presetPanelProps';
import { ViewColumnRow } from './ViewColumnRow';
import * as coreOps from '../../../core/ops.generated';

export interface ViewsTabProps {
  entityName: string;
  panel: ViewsPanelState;
  showColoredOption: boolean;
  showSidebarFiltersOption: boolean;
}

/** "siteClient.site" as "Site client › Site": each segment by its entity label. */
function groupTitle(path: string): string {
  return path
    .split('.')
    .map((segment) => {
      try {
        return coreOps.getEntityLabel(segment) || segment;
      } catch {
        return segment;
      }
    })
    .join(' › ');
}

export function ViewsTab({ entityName, panel, showColoredOption, showSidebarFiltersOption }: ViewsTabProps) {
  const { mainColumns, relationalGroups } = panel.groupedAvailableColumns;
  const grouped = useMemo(() => {
    const groups: Record<string, readonly ViewColumnItem[]> = {};
    if (mainColumns.length > 0) groups[entityName] = mainColumns;
    for (const [path, items] of Object.entries(relationalGroups)) groups[path] = items;
    return groups;
  }, [entityName, mainColumns, relationalGroups]);
  const available = useMemo(() => Object.values(grouped).flat(), [grouped]);
  const a = panel.associations;
  return (
    <div className="grid h-full min-h-0 grid-cols-12 gap-4">
      <PresetListPanel
        className="col-span-3"
        {...presetPanelProps(panel)}
        title="Vues"
        createButtonLabel="Nouvelle vue"
        detailTitle="Parametres de la vue"
        filterPresets={panel.availableFilterPresets}
        filterAssociations={a.filter}
        onFilterPreferencesChange={panel.setFilterPreferencesId}
        compactAssociations={a.isCompact}
        onIsCompactChange={panel.setIsCompact}
        coloredAssociations={showColoredOption ? a.isColored : undefined}
        onIsColoredChange={showColoredOption ? panel.setIsColored : undefined}
        sidebarFiltersAssociations={showSidebarFiltersOption ? a.sidebarFilters : undefined}
        onSidebarFiltersChange={showSidebarFiltersOption ? panel.setSidebarFilters : undefined}
        showLocksAssociations={a.showLocks}
        onShowLocksChange={panel.setShowLocks}
      />
      <div className="col-span-9 min-h-0">
        <DualListEditor<ViewColumnItem>
          activeItems={panel.activeItems}
          availableItems={available}
          groupedAvailableItems={grouped}
          onMoveItem={panel.moveItem}
          onMoveItems={panel.moveItems}
          onReorderItems={panel.reorderItems}
          onReorderMultipleItems={panel.reorderMultipleItems}
          isReadOnly={panel.isReadOnly}
          renderActiveItem={(item, _index, options) => (
            <ViewColumnRow item={item} options={options} onSort={panel.updateColumnSort} onWidth={panel.updateColumnWidth} />
          )}
          renderAvailableGroup={(name, items, first, { isExpanded, onToggle, renderItem }) => (
            <DualListGroup name={groupTitle(name)} count={items.length} isExpanded={isExpanded} onToggle={onToggle}>
              {items.map((item, i) => renderItem(item, first + i))}
            </DualListGroup>
          )}
          activePanelTitle="Colonnes visibles"
          activePanelSubtitle="Glissez pour reordonner ou retirer"
          activePanelReadOnlySubtitle="Vue par defaut (lecture seule)"
          availablePanelTitle="Colonnes disponibles"
          searchPlaceholder="Rechercher..."
          emptyActiveMessage="Glissez des colonnes ici"
          emptyAvailableMessage="Toutes les colonnes sont visibles"
          noSearchResultsMessage="Aucune colonne trouvee"
        />
      </div>
    </div>
  );
}

