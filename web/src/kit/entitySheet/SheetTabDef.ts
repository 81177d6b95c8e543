import type { ComponentType, ReactNode } from 'react';

/** What a tab's panel may do with the sheet's tabs. */
export interface SheetTabControls {
  /** Activates another tab, as a click on its button does. */
  selectTab: (id: string) => void;
}

/** One tab of a sheet: its banner button and the panel it draws. */
export interface SheetTabDef {
  id: string;
  label: string;
  icon?: ComponentType<{ size?: number | string; className?: string }>;
  render: (controls: SheetTabControls) => ReactNode;
  /**
   * "scroll": a full-height panel that scrolls (stable gutter, 12 px at the bottom); "fill": a
   * full-height panel that clips; "none" (default): drawn as it is.
   */
  layout?: 'scroll' | 'fill' | 'none';
  /** Once visited, the panel stays mounted (hidden) while another tab is active. */
  keepMounted?: boolean;
}
