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

function style(type: string, Icon: LucideIcon, tone: string): LineTypeStyle {
  const colorClass = `text-${tone}`;
  return {
    labelKey: `enums:lineType.${type}`,
    Icon,
    icon: <Icon className={`size-3.5 ${colorClass}`} aria-hidden />,
    colorClass,
    cardClass: `bg-${tone}/15 border-${tone}`,
  };
}

/** How each line and article type shows: composite, contract, piece, comment, labour, travel. */
export const LINE_TYPE_STYLES: Readonly<Record<string, LineTypeStyle>> = Object.freeze({
  O: style('O', Layers, 'primary'),
  E: style('E', FileText, 'success'),
  P: style('P', Box, 'info'),
  C: style('C', MessageSquare, 'error'),
  M: style('M', Wrench, 'warning'),
  D: style('D', Truck, 'secondary'),
});
