import { useCallback, useState } from 'react';

export interface SidePanelSelection {
  /** The selected row when exactly one is selected, else null. */
  selectedRowId: string | null;
  handleSelectionChange: (ids: readonly string[]) => void;
  isCollapsed: boolean;
  toggleCollapse: () => void;
}

/** The selection a table's side panel edits, and whether the panel is collapsed (at first by default). */
export function useSidePanelSelection({ defaultCollapsed = true }: { defaultCollapsed?: boolean } = {}): SidePanelSelection {
  const [selectedRowId, setSelected] = useState<string | null>(null);
  const [isCollapsed, setCollapsed] = useState(defaultCollapsed);
  const handleSelectionChange = useCallback((ids: readonly string[]) => setSelected(ids.length === 1 ? ids[0]! : null), []);
  const toggleCollapse = useCallback(() => setCollapsed((c) => !c), []);
  return { selectedRowId, handleSelectionChange, isCollapsed, toggleCollapse };
}
