import { type ReactNode, useState } from 'react';
import { SidebarPanel } from '../../../kit/cards/SidebarPanel';

interface Props {
  title: string;
  /** The panel's tabs; it opens on the first. */
  tabs: readonly { key: string; label: string }[];
  expandedWidth: string;
  isCollapsed: boolean;
  onToggleCollapse: () => void;
  /** What the panel shows under each tab. */
  children: (tab: string) => ReactNode;
}

/** The side panel of a documentation viewer, its tab kept for as long as the page lives. */
export function DocSidebar({ title, tabs, expandedWidth, isCollapsed, onToggleCollapse, children }: Props) {
  const [tab, setTab] = useState(tabs[0]?.key ?? '');
  return (
    <SidebarPanel
      isCollapsed={isCollapsed}
      onToggleCollapse={onToggleCollapse}
      title={title}
      tabs={tabs}
      activeTab={tab}
      onTabChange={setTab}
      expandedWidth={expandedWidth}
    >
      {children(tab)}
    </SidebarPanel>
  );
}
