import type { ReactNode } from 'react';

/** One action of a table's action strip. */
export interface TableAction {
  /** Unique in the strip; the strip measures each action through it. */
  id: string;
  icon: ReactNode;
  /** The tooltip, the accessible name and the overflow menu entry. */
  label: string;
  /** Tooltip used instead of the label (a lock reason): the button's description. */
  title?: string;
  onClick: () => void;
  disabled?: boolean;
  /** "btn-primary", "btn-success", …; a ghost button when absent. */
  variant?: string;
  priority: number;
  group: 'standard' | 'custom';
  /** Draws the action itself instead of the standard button. */
  render?: () => ReactNode;
}
