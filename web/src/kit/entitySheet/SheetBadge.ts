import type { ReactNode } from 'react';

export type SheetBadgeVariant = 'info' | 'warning' | 'success' | 'error' | 'neutral' | 'secondary' | 'accent';

/** A badge of the sheet banner: a coloured dot and its content (or text). */
export interface SheetBadge {
  /** Default "neutral". */
  variant?: SheetBadgeVariant;
  content?: ReactNode;
  text?: string;
}
