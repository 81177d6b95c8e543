import { useCallback, useEffect, useState } from 'react';
import { useLineFocusStore } from '../../reports/state/useLineFocusStore';
import { LINE_SIDEBAR_TABS, type LineSidebarTab } from '../utils/LINE_SIDEBAR_TABS';

export interface QuotationSidebarState {
  selectedLineId: string | null;
  setSelectedLineId: (id: string | null) => void;
  isSidebarCollapsed: boolean;
  toggleSidebar: () => void;
  sidebarTab: LineSidebarTab;
  setSidebarTab: (tab: LineSidebarTab) => void;
  handleSelectionChange: (selectedKeys: Iterable<string>) => void;
  handleRowDoubleClick: (line: { Id?: unknown }) => void;
  focusRowRequest: { rowId: string; tick: number } | null;
}

/**
 * What links a document's line table and its sidebar: the line in the editor (the single
 * selected row), the collapsed flag, the tab, and the live preview's requests to focus a line
 * of this document (consumed once; a request for another document stays in the store).
 */
export function useQuotationSidebarState({ entityType, entityId }: { entityType: string | null; entityId: string | null }): QuotationSidebarState {
  const [selectedLineId, setSelectedLineId] = useState<string | null>(null);
  const [isSidebarCollapsed, setCollapsed] = useState(false);
  const [sidebarTab, setSidebarTab] = useState<LineSidebarTab>(LINE_SIDEBAR_TABS.ARTICLES);
  const [focusRowRequest, setFocus] = useState<{ rowId: string; tick: number } | null>(null);

  useEffect(() => {
    if (!entityType || !entityId) return undefined;
    const look = () => {
      const request = useLineFocusStore.getState().request;
      if (!request || request.entityType !== entityType || request.entityId !== entityId) return;
      setFocus({ rowId: request.lineId, tick: request.tick });
      queueMicrotask(() => {
        if (useLineFocusStore.getState().request === request) useLineFocusStore.getState().clear();
      });
    };
    look();
    return useLineFocusStore.subscribe(look);
  }, [entityType, entityId]);

  const toggleSidebar = useCallback(() => setCollapsed((c) => !c), []);
  const handleSelectionChange = useCallback((keys: Iterable<string>) => {
    const list = [...keys];
    setSelectedLineId(list.length === 1 ? list[0]! : null);
  }, []);
  const handleRowDoubleClick = useCallback((line: { Id?: unknown }) => {
    if (typeof line.Id !== 'string') return;
    setSelectedLineId(line.Id);
    setCollapsed(false);
    setSidebarTab(LINE_SIDEBAR_TABS.LINE);
  }, []);
  return { selectedLineId, setSelectedLineId, isSidebarCollapsed, toggleSidebar, sidebarTab, setSidebarTab, handleSelectionChange, handleRowDoubleClick, focusRowRequest };
}
