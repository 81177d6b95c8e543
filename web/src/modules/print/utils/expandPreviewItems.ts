import type { DesignationChunk, PreviewItem } from './PreviewItem';

/** A row's remembered split: its chunks, and the designation text they were cut from. */
export interface RememberedSplit {
  chunks: DesignationChunk[];
  text: string;
}

/** The items with every split row that can render chunks replaced by its chunks ("<row>.chunk<k>"). */
export function expandPreviewItems(items: PreviewItem[], splits: ReadonlyMap<string, RememberedSplit>): PreviewItem[] {
  if (splits.size === 0) return items;
  return items.map((item) => {
    if (item.kind !== 'row-group') return item;
    let changed = false;
    const rows = item.rows.flatMap((row) => {
      const split = splits.get(`${item.id}|${row.id}`);
      if (!split || !row.renderChunk) return [row];
      changed = true;
      return split.chunks.map((chunk, k) => ({
        id: `${row.id}.chunk${k}`,
        node: row.renderChunk!(chunk, k === 0),
        forcePageBreak: k === 0 ? row.forcePageBreak : undefined,
      }));
    });
    return changed ? { ...item, rows } : item;
  });
}
