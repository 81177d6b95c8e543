import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { SidebarPanel } from '../../../kit/cards/SidebarPanel';

export interface SelectedRowSidePanelProps {
  selectedRowId: string | null;
  isCollapsed: boolean;
  onToggleCollapse: () => void;
  icon: ReactNode;
  titleKey: string;
  placeholderKey: string;
  /** Default "clientSheet". */
  translationNamespace?: string;
  renderContent: (selectedRowId: string) => ReactNode;
}

/** The side panel beside a table that edits its one selected row; a hint while none or several are selected. */
export function SelectedRowSidePanel({
  selectedRowId,
  isCollapsed,
  onToggleCollapse,
  icon,
  titleKey,
  placeholderKey,
  translationNamespace = 'clientSheet',
  renderContent,
}: SelectedRowSidePanelProps) {
  const { t } = useTranslation(translationNamespace);
  const title = t(titleKey);
  return (
    <SidebarPanel
      isCollapsed={isCollapsed}
      onToggleCollapse={onToggleCollapse}
      title={title}
      tabs={[{ key: 'selected', label: title, icon }]}
      activeTab="selected"
      expandedWidth="w-[380px]"
    >
      {selectedRowId ? (
        renderContent(selectedRowId)
      ) : (
        <div className="flex h-full flex-col items-center justify-center gap-2 p-4 text-center text-sm" data-side-panel-placeholder>
          <span className="opacity-30">{icon}</span>
          <span className="opacity-60">{t(placeholderKey)}</span>
        </div>
      )}
    </SidebarPanel>
  );
}
