// Parts of the list page that other screens provide: the filter side panel, the table
// configuration modal, the report template chooser and the report templates of an entity.
// Until a part is registered the page leaves its place empty (and the preview disabled).
import type { ComponentType } from 'react';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterSpec } from '../../tables/filters/FilterSpec';

export interface FilterSidebarProps {
  filterSpecs: readonly FilterSpec[];
  activeFilters: readonly ActiveFilter[];
  onFilterChange: (filters: ActiveFilter[], specs?: FilterSpec[] | null, presetId?: string | null) => void;
  isCollapsed: boolean;
  onToggleCollapse: () => void;
}

export interface TableConfigModalProps {
  isOpen: boolean;
  onClose: () => void;
  entityName: string;
  allColumns: readonly unknown[];
  onApplyView: (args: never) => void;
  showSidebarFiltersOption: boolean;
  /** The views offer the coloured-rows option. */
  showColoredOption?: boolean;
  filterSpecs: readonly FilterSpec[];
  defaultFilterKeys: readonly string[];
  onApplyFilters: (filters: ActiveFilter[], specs?: FilterSpec[] | null, presetId?: string | null) => void;
}

export interface ReportTemplate {
  id: string;
  label: string;
}

export interface TemplateChooserProps {
  isOpen: boolean;
  templates: readonly ReportTemplate[];
  selectionCount: number;
  onPick: (templateId: string) => void;
  onClose: () => void;
}

export interface ListPageSlots {
  FilterSidebar?: ComponentType<FilterSidebarProps>;
  TableConfigModal?: ComponentType<TableConfigModalProps>;
  TemplateChooser?: ComponentType<TemplateChooserProps>;
  /** The report templates of an entity: single-record prints and selection prints. */
  templatesOf?: (endpoint: string) => { entity: ReportTemplate[]; selection: ReportTemplate[] };
}

export const listPageSlots: ListPageSlots = {};
