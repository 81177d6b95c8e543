import type { ReactNode } from 'react';

/** A button of a `FormSection` header. */
export interface SectionAction {
  icon: ReactNode;
  label?: string;
  /** Tooltip. */
  title: string;
  onClick: () => void;
  /** Only true disables. */
  disabled?: boolean;
  /** A daisyUI colour name ("info", "success", ...); default the section's variant. */
  variant?: string;
}
