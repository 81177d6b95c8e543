import { Folder, FolderOpen } from 'lucide-react';
import type { RowTypeStyle } from '../../../kit/lines/HierarchyPolicy';
import { LINE_TYPE_STYLES } from '../../../kit/cards/LINE_TYPE_STYLES';

/** How the rows of a line tree show by type: the line types' icons and colours, groups in bold. */
export const LINE_ROW_TYPES: Readonly<Record<string, RowTypeStyle>> = Object.freeze({
  ...Object.fromEntries(
    Object.entries(LINE_TYPE_STYLES).map(([type, style]) => [type, { Icon: style.Icon, colorClass: style.colorClass, cardClass: style.cardClass }]),
  ),
  Groupe: { Icon: Folder, colorClass: 'text-base-content', bold: true },
  'Sous-groupe': { Icon: FolderOpen, colorClass: 'text-base-content/70', bold: true },
});
