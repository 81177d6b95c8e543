import { memo } from 'react';
import { boardColorValue } from '../utils/boardColorStyle';

/** The 4 px bar of an item's colour along its bottom edge; nothing for no colour or one that is not drawable. */
export const ColorBar = memo(function ColorBar({ bg }: { bg: string | null | undefined }) {
  const color = boardColorValue(bg);
  if (color === null) return null;
  return <span className="pointer-events-none absolute inset-x-0 bottom-0 h-1" style={{ background: color }} data-testid="color-bar" />;
});
