import type { ComponentType, ReactNode } from 'react';

/** One tab of a sheet: its banner button and the panel it draws. */
export interface SheetTabDef {
  id: string;
  label: string;
  icon?: ComponentType<{ size?: number | string; className?: string }>;
  render: () => ReactNode;
  /**
   * "scroll": a full-height panel that scrolls (stable gutter, 12 px at the bottom); "fill": a
   * full-height panel that clips; "none" (default): drawn as it is.
   */
  layout?: 'scroll' | 'fill' | 'none';
  /** Once visited, the panel stays mounted (hidden) while another tab is active. */
  keepMounted?: boolean;
}
