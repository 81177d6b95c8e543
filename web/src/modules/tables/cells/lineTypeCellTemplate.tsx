import i18next from 'i18next';
import { LINE_TYPE_STYLES } from '../../../kit/cards/LINE_TYPE_STYLES';
import type { CellTemplate } from './CellTemplate';
import { Muted } from './Muted';

/** A line type by its icon and label, in any case; an unknown code as stored, in muted italic. */
export const lineTypeCellTemplate: CellTemplate = (value) => {
  const stored = value === null || value === undefined ? '' : String(value);
  if (stored === '') return <Muted>-</Muted>;
  const code = stored.toUpperCase();
  const Icon = LINE_TYPE_STYLES[code]?.Icon;
  if (!Icon) return <Muted className="italic">{stored}</Muted>;
  return (
    <span className="flex items-center gap-1.5" data-line-type={code}>
      <Icon className="size-3.5 shrink-0" aria-hidden />
      <span className="truncate">{i18next.t(`enums:lineType.${code}`)}</span>
    </span>
  );
};
