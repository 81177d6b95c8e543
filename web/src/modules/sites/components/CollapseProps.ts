/** Makes a card collapsible, its state held by the caller. */
export interface CollapseProps {
  isCollapsible: boolean;
  isCollapsed: boolean;
  onToggleCollapse: () => void;
}
