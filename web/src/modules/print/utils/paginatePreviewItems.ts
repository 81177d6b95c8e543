import {
  DEFAULT_BLOCK_HEIGHT_MM,
  DEFAULT_GROUP_HEADER_HEIGHT_MM,
  DEFAULT_GROUP_ROW_HEIGHT_MM,
} from './PREVIEW_LAYOUT';
import type { PageEntry, PreviewItem, PreviewRow } from './PreviewItem';

/**
 * Lays the items on pages of `limitMm` of content: blocks whole, row groups in segments that
 * repeat their head, a head never left alone at a page's foot, spacer rows dropped at breaks.
 * Heights not measured yet take the defaults. Always at least one page.
 */
export function paginatePreviewItems(items: PreviewItem[], heights: Record<string, number>, limitMm: number): PageEntry[][] {
  const pages: PageEntry[][] = [[]];
  let used = 0;
  const current = () => pages[pages.length - 1]!;
  const openPage = () => {
    pages.push([]);
    used = 0;
  };

  for (const item of items) {
    if (item.forcePageBreak && current().length > 0) openPage();
    if (item.kind === 'atomic') {
      const h = heights[`block-${item.id}`] ?? DEFAULT_BLOCK_HEIGHT_MM;
      if (used + h > limitMm && current().length > 0) openPage();
      current().push({ kind: 'atomic', id: item.id, node: item.node });
      used += h;
      continue;
    }
    const g = heights[`group-${item.id}-header`] ?? DEFAULT_GROUP_HEADER_HEIGHT_MM;
    const rowHeight = (row: PreviewRow) => heights[`group-${item.id}-row-${row.id}`] ?? DEFAULT_GROUP_ROW_HEIGHT_MM;
    const first = item.rows[0];
    if (used + g + (first ? rowHeight(first) : 0) > limitMm && current().length > 0) openPage();

    let segment: PreviewRow[] = [];
    let v = g;
    let n = 0;
    const emit = () => {
      while (segment.length > 0 && segment[segment.length - 1]!.trimAtBreak) v -= rowHeight(segment.pop()!);
      if (segment.length > 0) {
        current().push({
          kind: 'row-group-segment',
          id: `${item.id}-seg-${n}`,
          header: item.header,
          rows: segment.map((r) => ({ id: r.id, node: r.node })),
          wrap: item.wrap,
        });
        used += v;
        n += 1;
      }
      segment = [];
      v = g;
    };
    for (const row of item.rows) {
      const s = rowHeight(row);
      if (row.forcePageBreak && segment.length > 0) {
        emit();
        openPage();
      }
      if (used + v + s > limitMm && segment.length > 0) {
        emit();
        openPage();
      }
      if (segment.length === 0 && used + v + s > limitMm && current().length > 0) openPage();
      if (row.trimAtBreak && segment.length === 0 && n > 0) continue;
      segment.push(row);
      v += s;
    }
    emit();
  }
  return pages;
}
