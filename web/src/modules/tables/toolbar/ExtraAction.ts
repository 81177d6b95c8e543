import type { ReactNode } from 'react';

/** A button a caller adds to a table's action strip. */
export interface ExtraAction {
  id: string;
  icon: ReactNode;
  tooltip: string;
  onClick: () => void;
  disabled?: boolean;
  variant?: string;
}
