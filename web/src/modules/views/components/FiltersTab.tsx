// The filters tab of the configuration modal: a filter builder to try the preset's fields
// (its filters stay in the tab), the filter presets on the left, the active and available
// filter fields with their default values on the right.
import { useState } from 'react';
import type { FiltersPanelState } from '../hooks/useFiltersPanel';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterPresetItem } from '../../tables/filters/ListFilterContent';
import { viewSlots } from '../state/viewSlots';
import { DualListEditor } from './DualListEditor';
import { DualListItem } from './DualListItem';
import { FilterDefaultValue } from './FilterDefaultValue';
import { PresetListPanel } from './PresetListPanel';
import { presetPanelProps } from '../utils/presetPanelProps';

export function FiltersTab({ panel }: { panel: FiltersPanelState }) {
  const [tryFilters, setTryFilters] = useState<ActiveFilter[]>([]);
  const Builder = viewSlots.FilterBuilder;
  return (
    <div className="flex h-full min-h-0 flex-col gap-3">
      {Builder && <Builder filterSpecs={panel.activeItems.map((i) => i.spec)} activeFilters={tryFilters} onFilterChange={setTryFilters} />}
      <div className="grid min-h-0 flex-1 grid-cols-12 gap-4">
        <PresetListPanel
          className="col-span-3"
          {...presetPanelProps(panel)}
          title="Filtres"
          createButtonLabel="Nouveau filtre"
          detailTitle="Parametres du filtre"
        />
        <div className="col-span-9 min-h-0">
          <DualListEditor<FilterPresetItem>
            activeItems={panel.activeItems}
            availableItems={panel.availableItems}
            onMoveItem={panel.moveItem}
            onMoveItems={panel.moveItems}
            onReorderItems={panel.reorderItems}
            onReorderMultipleItems={panel.reorderMultipleItems}
            isReadOnly={panel.isReadOnly}
            renderActiveItem={(item, _index, options) => (
              <DualListItem
                item={item}
                {...options}
                renderExtra={() => (
                  <span style={{ width: 272 }} className="shrink-0" data-dnd-ignore onClick={(e) => e.stopPropagation()} onKeyDown={(e) => e.stopPropagation()}>
                    <FilterDefaultValue item={item} onChange={(value, operator, min, max) => panel.updateSpecDefaultValue(item.key, value, operator, min, max)} />
                  </span>
                )}
              />
            )}
            activePanelTitle="Filtres actifs"
            activePanelSubtitle="Glissez pour reordonner ou retirer"
            activePanelReadOnlySubtitle="Preset par defaut (lecture seule)"
            availablePanelTitle="Filtres disponibles"
            searchPlaceholder="Rechercher un filtre..."
            emptyActiveMessage="Glissez des filtres ici"
            emptyAvailableMessage="Tous les filtres sont actifs"
            noSearchResultsMessage="Aucun filtre trouve"
          />
        </div>
      </div>
    </div>
  );
}
