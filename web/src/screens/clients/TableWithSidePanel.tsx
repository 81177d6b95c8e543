import type { ReactNode } from 'react';
import { SelectedRowSidePanel } from '../../modules/sites/components/SelectedRowSidePanel';
import type { SidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';

export interface TableWithSidePanelProps {
  /** Data attributes of the frame, for tests and benchmarks. */
  frame: Record<string, string>;
  panel: SidePanelSelection;
  icon: ReactNode;
  titleKey: string;
  placeholderKey: string;
  renderContent: (rowId: string) => ReactNode;
  children: ReactNode;
}

/** A sheet's table filling the width, beside the side panel that edits its selected row. */
export function TableWithSidePanel({ frame, panel, icon, titleKey, placeholderKey, renderContent, children }: TableWithSidePanelProps) {
  return (
    <div className="flex h-full min-h-0 gap-3" {...frame}>
      <div className="min-w-0 flex-1">{children}</div>
      <SelectedRowSidePanel
        selectedRowId={panel.selectedRowId}
        isCollapsed={panel.isCollapsed}
        onToggleCollapse={panel.toggleCollapse}
        icon={icon}
        titleKey={titleKey}
        placeholderKey={placeholderKey}
        renderContent={renderContent}
      />
    </div>
  );
}
