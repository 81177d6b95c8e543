import type { ReactNode } from 'react';
import type { QuantityTone } from '../../../core/types/board';
import { formatCellNumber } from './formatCellNumber';

export type { QuantityTone };

const COLOUR: Record<Exclude<QuantityTone, 'none'>, string> = {
  error: 'text-error',
  warning: 'text-warning',
  info: 'text-info',
  secondary: 'text-secondary',
  muted: 'text-base-content/50',
};

/** A stock quantity in the colour of its tone, or a muted "-" for none. */
export function QuantityToneCell({ value, tone, icon, title }: { value: unknown; tone: QuantityTone; icon?: ReactNode; title?: string }) {
  if (tone === 'none') return <span className="block text-right font-mono text-base-content/50">-</span>;
  return (
    <span className={`flex items-center justify-end gap-1 font-mono ${COLOUR[tone]}`} title={title} data-tone={tone}>
      {icon}
      {formatCellNumber(value) ?? String(value)}
    </span>
  );
}
