import { Box, FileText, Layers, MessageSquare, Truck, Wrench, type LucideIcon } from 'lucide-react';
import type { ReactElement } from 'react';

export interface LineTypeStyle {
  labelKey: string;
  Icon: LucideIcon;
  /** The pictogram ready to place: 3.5 units square, in the type's colour. */
  icon: ReactElement;
  colorClass: string;
  cardClass: string;
}

// Whole class names, as the style sheet's build finds them in this file: a name put together at
// run time ("bg-" + tone) is never generated, and its card or row would show no colour.
function style(type: string, Icon: LucideIcon, colorClass: string, cardClass: string): LineTypeStyle {
  return {
    labelKey: `enums:lineType.${type}`,
    Icon,
    icon: <Icon className={`size-3.5 ${colorClass}`} aria-hidden />,
    colorClass,
    cardClass,
  };
}

/** How each line and article type shows: composite, contract, piece, comment, labour, travel. */
export const LINE_TYPE_STYLES: Readonly<Record<string, LineTypeStyle>> = Object.freeze({
  O: style('O', Layers, 'text-primary', 'bg-primary/15 border-primary'),
  E: style('E', FileText, 'text-success', 'bg-success/15 border-success'),
  P: style('P', Box, 'text-info', 'bg-info/15 border-info'),
  C: style('C', MessageSquare, 'text-error', 'bg-error/15 border-error'),
  M: style('M', Wrench, 'text-warning', 'bg-warning/15 border-warning'),
  D: style('D', Truck, 'text-secondary', 'bg-secondary/15 border-secondary'),
});
