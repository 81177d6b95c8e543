/**
 * The column template of an `AutoFormGrid`: as many columns as fit, each at least
 * `minItemWidth` wide (or the whole width when narrower); with `maxColumns` n, each column is
 * also at least 100/n % less its share of the gaps, so at most n fit.
 */
export function autoFormGridColumns(minItemWidth: number, gap: number, maxColumns?: number): string {
  if (!maxColumns || maxColumns < 1) return `repeat(auto-fit, minmax(min(${minItemWidth}px, 100%), 1fr))`;
  const percent = (100 / maxColumns).toFixed(4);
  const share = (gap * (maxColumns - 1)) / maxColumns;
  return `repeat(auto-fit, minmax(min(max(${minItemWidth}px, calc(${percent}% - ${share}px)), 100%), 1fr))`;
}
