// The document as a stack of A4 pages: every item is measured in a hidden A4 page, laid out on
// pages, rows too tall for a page are cut into chunks, and far pages become placeholders. What
// is shown is what the print road copies.
import '../styles/preview.css';
import { type CSSProperties, Fragment, type ReactNode, type Ref, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { usePreviewZoomStore } from '../state/usePreviewZoomStore';
import { DesignationBatchContext, flushDesignations } from '../utils/designationBatch';
import { expandPreviewItems, type RememberedSplit } from '../utils/expandPreviewItems';
import { markNode } from '../utils/markNode';
import { measurePxPerMm, pxToMm } from '../utils/measurePxPerMm';
import { paginatePreviewItems } from '../utils/paginatePreviewItems';
import { loadPreviewFonts, previewFontsLoaded } from '../utils/previewFontsLoaded';
import {
  PAGE_FOOTER_BLOCK_ID,
  PAGE_GAP_MM,
  PAGE_WIDTH_MM,
  PREVIEW_RENDER_ALL_EVENT,
  PREVIEW_RENDER_RELEASE_EVENT,
  SPLIT_THRESHOLD,
  VIRTUALIZE_FROM_PAGES,
} from '../utils/PREVIEW_LAYOUT';
import type { PreviewItem, PreviewRow } from '../utils/PreviewItem';
import type { PreviewSettings } from '../utils/PreviewSettings';
import { previewColumns } from '../utils/previewColumns';
import { heightsOfSameShapes, leaveOutSameShapes } from '../utils/sameShapeRows';
import { outerHeightMm, splitOversizedRow } from '../utils/splitOversizedRow';
import { usableHeightMm } from '../utils/usableHeightMm';
import { visiblePageRows } from '../utils/visiblePageRows';
import { PreviewPage } from './PreviewPage';

export interface PrintPreviewProps {
  items: PreviewItem[];
  settings: PreviewSettings;
  pageFooter?: ReactNode;
  /** The container element (class `preview-container`), for the printer picker and the print road. */
  ref?: Ref<HTMLDivElement>;
}

interface Viewport {
  top: number;
  height: number;
  width: number;
}

const NO_SPLITS: ReadonlyMap<string, RememberedSplit> = new Map();

/** How long the document waits for its fonts before it is measured in whatever font there is. */
const FONT_WAIT_MS = 2000;

const fontsLoadedFor = (family: string) => typeof document === 'undefined' || previewFontsLoaded(document, family);

/** How many of the document's font faces are in: a measure made with as many saw the same fonts. */
function loadedFaces(): number {
  let n = 0;
  document.fonts?.forEach((face) => {
    if (face.status === 'loaded') n += 1;
  });
  return n;
}

function sameHeights(a: Record<string, number>, b: Record<string, number>): boolean {
  const keys = Object.keys(b);
  if (keys.length !== Object.keys(a).length) return false;
  return keys.every((k) => a[k] !== undefined && Math.abs(a[k]! - b[k]!) <= 0.5);
}

/**
 * What the table around a group's head takes beyond its head and rows (its margins, borders
 * and spacing): every segment of the group is such a table on its page, so its head counts it.
 */
function wrapChromeMm(head: HTMLElement): number {
  const table = head.parentElement?.closest('table');
  if (!table || !table.contains(head)) return 0;
  const style = getComputedStyle(table);
  const margins = (Number.parseFloat(style.marginTop) || 0) + (Number.parseFloat(style.marginBottom) || 0);
  let sections = 0;
  for (const section of table.querySelectorAll(':scope > thead, :scope > tbody, :scope > tfoot')) sections += section.getBoundingClientRect().height;
  return pxToMm(Math.max(0, table.getBoundingClientRect().height - sections) + margins);
}

function designationText(row: Element): string {
  const designation = row.querySelector<HTMLElement>('td .designation, th .designation');
  return designation ? (designation.textContent ?? '').trim() : '';
}

function setRef<T>(ref: Ref<T> | undefined, value: T | null): void {
  if (typeof ref === 'function') ref(value);
  else if (ref) (ref as { current: T | null }).current = value;
}

export function PrintPreview({ items, settings, pageFooter, ref }: PrintPreviewProps) {
  const containerRef = useRef<HTMLDivElement | null>(null);
  const measureRef = useRef<HTMLDivElement | null>(null);
  const wrapperRef = useRef<HTMLDivElement | null>(null);
  const [heights, setHeights] = useState<Record<string, number>>({});
  const [splits, setSplits] = useState<ReadonlyMap<string, RememberedSplit>>(NO_SPLITS);
  const [remeasure, setRemeasure] = useState(0);
  // The items the heights were last measured on: pages laid out from the default heights of
  // items not measured yet (hidden, fonts still coming) say nothing of the document.
  const measuredItems = useRef<readonly PreviewItem[] | null>(null);
  // The fewest font faces in at any measure since the rows were last cut from scratch.
  const measuredWithFaces = useRef(Number.POSITIVE_INFINITY);
  const [fullRender, setFullRender] = useState(false);
  const [viewport, setViewport] = useState<Viewport>({ top: 0, height: 0, width: 0 });
  const zoom = usePreviewZoomStore((s) => s.zoom);
  // The items are laid out for measuring once the fonts are in: laid out in a fallback font
  // first, every line of a long document would be laid out again as each weight came in.
  const [fontsIn, setFontsIn] = useState<string | null>(() => (fontsLoadedFor(settings.fontFamily) ? settings.fontFamily : null));
  const fontsReady = fontsIn === settings.fontFamily;
  const hasFooter = pageFooter !== undefined && pageFooter !== null && pageFooter !== false;

  const attach = useCallback(
    (element: HTMLDivElement | null) => {
      containerRef.current = element;
      setRef(ref, element);
    },
    [ref],
  );

  const expanded = useMemo(() => expandPreviewItems(items, splits), [items, splits]);
  const limit = usableHeightMm(heights, hasFooter);
  const pages = useMemo(() => paginatePreviewItems(expanded, heights, limit), [expanded, heights, limit]);

  // Rows that a split replaced, rendered whole out of sight, so that a changed designation is
  // seen and cut again (their chunks are keyed by the text they were cut from).
  const sourceRows = useMemo(() => {
    const out: { item: Extract<PreviewItem, { kind: 'row-group' }>; rows: PreviewRow[] }[] = [];
    for (const item of items) {
      if (item.kind !== 'row-group') continue;
      const rows = item.rows.filter((r) => r.renderChunk && splits.has(`${item.id}|${r.id}`));
      if (rows.length > 0) out.push({ item, rows });
    }
    return out;
  }, [items, splits]);

  const chunkable = useMemo(() => {
    const keys = new Set<string>();
    for (const item of items) if (item.kind === 'row-group') for (const r of item.rows) if (r.renderChunk) keys.add(`${item.id}|${r.id}`);
    return keys;
  }, [items]);

  useEffect(() => {
    const family = settings.fontFamily;
    if (fontsLoadedFor(family)) {
      setFontsIn(family);
      return;
    }
    let alive = true;
    void loadPreviewFonts(document, family, FONT_WAIT_MS).then(() => {
      if (alive) setFontsIn(family);
    });
    return () => {
      alive = false;
    };
  }, [settings.fontFamily]);

  useLayoutEffect(() => {
    // The designations of this commit, cleaned together before anything is measured.
    flushDesignations();
    const area = measureRef.current;
    if (!fontsReady || !area) return;
    const groupRows = Array.from(area.querySelectorAll<HTMLElement>('[data-pp-group-row]'));
    // Rows as tall as another of their shape are left out of the layout before anything is read.
    const shapes = leaveOutSameShapes(groupRows);
    if (area.getBoundingClientRect().width === 0) return;
    measuredWithFaces.current = Math.min(measuredWithFaces.current, loadedFaces());
    const next: Record<string, number> = {};
    for (const el of area.querySelectorAll<HTMLElement>('[data-pp-block]')) next[`block-${el.dataset.ppBlock}`] = outerHeightMm(el);
    for (const el of area.querySelectorAll<HTMLElement>('[data-pp-group-header]'))
      next[`group-${el.dataset.ppGroupHeader}-header`] = outerHeightMm(el) + wrapChromeMm(el);
    const usable = usableHeightMm(next, hasFooter);
    const splitLimit = SPLIT_THRESHOLD * usable;
    const found = new Map<string, RememberedSplit>();
    const gone = new Set<string>();
    const sameShape = heightsOfSameShapes(shapes, splitLimit);
    for (const el of groupRows) {
      const mark = el.dataset.ppGroupRow ?? '';
      const bar = mark.indexOf('|');
      if (bar < 0) continue;
      const group = mark.slice(0, bar);
      const rowId = mark.slice(bar + 1);
      const h = sameShape.get(el) ?? outerHeightMm(el);
      next[`group-${group}-row-${rowId}`] = h;
      if (h > splitLimit && chunkable.has(mark)) {
        const chunks = splitOversizedRow(el, splitLimit);
        if (chunks && chunks.length >= 2) found.set(mark, { chunks, text: designationText(el) });
      }
    }
    for (const el of area.querySelectorAll<HTMLElement>('[data-pp-source-row]')) {
      const mark = el.dataset.ppSourceRow ?? '';
      const known = splits.get(mark);
      const text = designationText(el);
      if (!known || known.text === text) continue;
      const chunks = outerHeightMm(el) > splitLimit ? splitOversizedRow(el, splitLimit) : null;
      if (chunks && chunks.length >= 2) found.set(mark, { chunks, text });
      else gone.add(mark);
    }
    for (const [mark, split] of found)
      split.chunks.forEach((chunk, k) => {
        const bar = mark.indexOf('|');
        const key = `group-${mark.slice(0, bar)}-row-${mark.slice(bar + 1)}.chunk${k}`;
        if (next[key] === undefined) next[key] = chunk.heightMm;
      });
    if (!sameHeights(heights, next)) setHeights(next);
    measuredItems.current = expanded;
    const changed = [...found].filter(([mark, split]) => {
      const known = splits.get(mark);
      return !known || known.chunks.length !== split.chunks.length || known.text !== split.text;
    });
    if (changed.length > 0 || gone.size > 0) {
      setSplits((current) => {
        const merged = new Map(current);
        for (const mark of gone) merged.delete(mark);
        for (const [mark, split] of changed) merged.set(mark, split);
        return merged;
      });
    }
  }, [expanded, pageFooter, settings.fontFamily, settings.fontSize, splits, remeasure, fontsReady]);

  // Scroll position and size, one update per frame. An update that leaves the same rows of pages
  // real is dropped: scrolling through a page draws nothing again, only reaching the next one.
  const zoomRef = useRef(zoom);
  zoomRef.current = zoom;
  const rereadRef = useRef<() => void>(() => {});
  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    let frame = 0;
    let wasHidden = container.clientWidth === 0;
    const read = () => {
      frame = 0;
      const width = container.clientWidth;
      const hidden = width === 0;
      if (wasHidden && !hidden) setRemeasure((n) => n + 1);
      wasHidden = hidden;
      const top = container.scrollTop;
      const height = container.clientHeight;
      setViewport((v) => {
        if (v.width !== width || v.height !== height) return { top, height, width };
        if (v.top === top) return v;
        const pxPerMm = measurePxPerMm();
        const was = visiblePageRows(v.top, v.height, zoomRef.current, pxPerMm);
        const now = visiblePageRows(top, height, zoomRef.current, pxPerMm);
        return was.first === now.first && was.last === now.last ? v : { top, height, width };
      });
    };
    const schedule = () => {
      if (frame === 0) frame = requestAnimationFrame(read);
    };
    rereadRef.current = schedule;
    read();
    container.addEventListener('scroll', schedule, { passive: true });
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(schedule);
    observer?.observe(container);
    const renderAll = () => setFullRender(true);
    const release = () => setFullRender(false);
    container.addEventListener(PREVIEW_RENDER_ALL_EVENT, renderAll);
    container.addEventListener(PREVIEW_RENDER_RELEASE_EVENT, release);
    return () => {
      if (frame !== 0) cancelAnimationFrame(frame);
      container.removeEventListener('scroll', schedule);
      observer?.disconnect();
      container.removeEventListener(PREVIEW_RENDER_ALL_EVENT, renderAll);
      container.removeEventListener(PREVIEW_RENDER_RELEASE_EVENT, release);
    };
  }, []);

  // The rows kept were those of the former zoom.
  useEffect(() => rereadRef.current(), [zoom]);

  // Once the fonts are in, every text has its final size: cut the rows again from scratch.
  useEffect(() => {
    const fonts = typeof document !== 'undefined' ? document.fonts : undefined;
    if (!fonts) return;
    let alive = true;
    void fonts.ready.then(() => {
      // Every measure so far saw these very fonts: nothing would change.
      if (!alive || measuredWithFaces.current === loadedFaces()) return;
      measuredWithFaces.current = Number.POSITIVE_INFINITY;
      setSplits(NO_SPLITS);
      setRemeasure((n) => n + 1);
    });
    return () => {
      alive = false;
    };
  }, [settings.fontFamily]);

  const pxPerMm = measurePxPerMm();
  const columns = previewColumns(viewport.width, zoom, pxPerMm);
  const virtual = !fullRender && pages.length >= VIRTUALIZE_FROM_PAGES;
  const rows = virtual ? visiblePageRows(viewport.top, viewport.height, zoom, pxPerMm) : null;
  const isReal = (p: number) => rows === null || (Math.floor(p / columns) >= rows.first && Math.floor(p / columns) <= rows.last);

  useEffect(() => {
    const wrapper = wrapperRef.current;
    if (!wrapper || measuredItems.current !== expanded) return;
    // Checked on the pages as painted: a layout from heights not measured yet is measured and
    // laid out again before it is ever shown, and says nothing of the pages.
    const frame = requestAnimationFrame(() => {
      let n = 0;
      for (const page of wrapper.querySelectorAll<HTMLElement>('.preview-page:not(.preview-page-virtual)')) {
        n += 1;
        const a = page.scrollHeight;
        const b = page.clientHeight;
        if (a - b > 2) console.warn(`[PrintPreview] page ${n} déborde : scrollHeight=${a}px, clientHeight=${b}px (Δ=${a - b}px)`);
      }
    });
    return () => cancelAnimationFrame(frame);
  }, [pages, expanded]);

  const containerStyle = {
    '--preview-primary-color': settings.primaryColor,
    '--preview-block-bg-color': settings.blockBgColor,
    '--preview-font-family': `"${settings.fontFamily}", "Inter", sans-serif`,
    '--preview-font-size': `${settings.fontSize}pt`,
  } as CSSProperties;
  const wrapperStyle: CSSProperties = {};
  if (zoom !== 1) wrapperStyle.zoom = zoom;
  if (columns > 1) {
    wrapperStyle.gridTemplateColumns = `repeat(${columns}, ${PAGE_WIDTH_MM}mm)`;
    wrapperStyle.columnGap = `${PAGE_GAP_MM}mm`;
  }

  // The measuring page renders again only when what it measures changes, not on every scroll.
  const measurePage = useMemo(
    () => (
      <div className="measure-page">
        {hasFooter ? markNode(<div className="page-footer">{pageFooter}</div>, 'data-pp-block', PAGE_FOOTER_BLOCK_ID) : null}
        {(fontsReady ? expanded : []).map((item) => {
          if (item.kind === 'atomic') return markNode(item.node, 'data-pp-block', item.id, item.id);
          const head = markNode(item.header, 'data-pp-group-header', item.id, 'head');
          const body = item.rows.map((r) => markNode(r.node, 'data-pp-group-row', `${item.id}|${r.id}`, r.id));
          return <Fragment key={item.id}>{item.wrap ? item.wrap(head, body) : [head, ...body]}</Fragment>;
        })}
        {(fontsReady ? sourceRows : []).map(({ item, rows: source }) => {
          const body = source.map((r) => markNode(r.node, 'data-pp-source-row', `${item.id}|${r.id}`, r.id));
          return <Fragment key={`source-${item.id}`}>{item.wrap ? item.wrap(item.header, body) : body}</Fragment>;
        })}
      </div>
    ),
    [expanded, pageFooter, hasFooter, sourceRows, fontsReady],
  );

  return (
    <DesignationBatchContext value={true}>
      <div ref={attach} className="preview-container" style={containerStyle} data-testid="print-preview">
        <div ref={measureRef} className="measure-area" aria-hidden="true">
          {measurePage}
        </div>
        <div ref={wrapperRef} className={`preview-pages-wrapper${columns > 1 ? ' preview-grid' : ''}`} style={wrapperStyle}>
          {pages.map((entries, p) => (
            <PreviewPage key={p} entries={entries} index={p} count={pages.length} footer={hasFooter ? pageFooter : undefined} virtual={!isReal(p)} />
          ))}
        </div>
      </div>
    </DesignationBatchContext>
  );
}
