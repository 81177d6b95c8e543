import type { ReactNode } from 'react';

/** One choice of a `DropdownList`. */
export interface DropdownOption {
  value: string | number | null | undefined;
  label: string;
  icon?: ReactNode;
  disabled?: boolean;
}
