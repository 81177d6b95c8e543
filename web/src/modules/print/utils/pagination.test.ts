import { describe, expect, it } from 'vitest';
import { usePreviewZoomStore } from '../state/usePreviewZoomStore';
import { paginatePreviewItems } from './paginatePreviewItems';
import type { PageEntry, PreviewItem, PreviewRow } from './PreviewItem';
import { previewColumns } from './previewColumns';
import { usableHeightMm } from './usableHeightMm';
import { visiblePageRows } from './visiblePageRows';

const block = (id: string, forcePageBreak?: boolean): PreviewItem => ({ kind: 'atomic', id, node: id, forcePageBreak });
const row = (id: string, extra: Partial<PreviewRow> = {}): PreviewRow => ({ id, node: id, ...extra });
const group = (id: string, rows: PreviewRow[]): PreviewItem => ({ kind: 'row-group', id, header: `${id}-head`, rows });

/** A page as the ids it shows: a block's id, a segment's id with its rows. */
const layout = (pages: PageEntry[][]) =>
  pages.map((page) => page.map((e) => (e.kind === 'atomic' ? e.id : `${e.id}[${e.rows.map((r) => r.id).join(',')}]`)));

describe('paginatePreviewItems', () => {
  it.each<[string, PreviewItem[], Record<string, number>, boolean, string[][]]>([
    ['no item: one empty page', [], {}, false, [[]]],
    [
      'a 20 mm footer leaves 240 mm; a 250 mm block stands alone',
      [block('a'), block('big'), block('c')],
      { 'block-__pageFooter': 20, 'block-a': 100, 'block-big': 250, 'block-c': 10 },
      true,
      [['a'], ['big'], ['c']],
    ],
    [
      'the same blocks without a footer fill 260 mm',
      [block('a'), block('c'), block('d')],
      { 'block-__pageFooter': 20, 'block-a': 100, 'block-c': 150, 'block-d': 11 },
      false,
      [['a', 'c'], ['d']],
    ],
    [
      'a head whose first row does not fit moves with it',
      [block('a'), group('g', [row('r1'), row('r2')])],
      { 'block-a': 240, 'group-g-header': 8, 'group-g-row-r1': 15, 'group-g-row-r2': 15 },
      false,
      [['a'], ['g-seg-0[r1,r2]']],
    ],
    [
      'a spacer row at a break is dropped, the next page starts on a real row',
      [group('g', [row('r1'), row('r2'), row('sp', { trimAtBreak: true }), row('r3')])],
      { 'group-g-header': 8, 'group-g-row-r1': 100, 'group-g-row-r2': 100, 'group-g-row-sp': 70, 'group-g-row-r3': 20 },
      false,
      [['g-seg-0[r1,r2]'], ['g-seg-1[r3]']],
    ],
    [
      'spacer rows at the end of a segment are dropped',
      [group('g', [row('r1'), row('sp1', { trimAtBreak: true }), row('sp2', { trimAtBreak: true })]), block('b')],
      { 'group-g-header': 8, 'group-g-row-r1': 100, 'group-g-row-sp1': 100, 'group-g-row-sp2': 40, 'block-b': 10 },
      false,
      [['g-seg-0[r1]', 'b']],
    ],
    [
      'a forced break on a segment\u2019s first row opens no empty page; later it does',
      [block('a'), group('g', [row('r1', { forcePageBreak: true }), row('r2', { forcePageBreak: true }), row('r3')])],
      { 'block-a': 50 },
      false,
      [['a', 'g-seg-0[r1]'], ['g-seg-1[r2,r3]']],
    ],
    [
      'a forced break on a block starts a page unless the page is empty',
      [block('a', true), block('b', true)],
      { 'block-a': 10, 'block-b': 10 },
      false,
      [['a'], ['b']],
    ],
    [
      'a long group continues in numbered segments, unmeasured rows 12 mm high',
      [group('g', Array.from({ length: 30 }, (_, i) => row(`r${i}`)))],
      {},
      false,
      [
        [`g-seg-0[${Array.from({ length: 21 }, (_, i) => `r${i}`).join(',')}]`],
        [`g-seg-1[${Array.from({ length: 9 }, (_, i) => `r${i + 21}`).join(',')}]`],
      ],
    ],
    ['a group without rows shows nothing', [group('g', []), block('b')], {}, false, [['b']]],
  ])('%s', (_name, items, heights, footer, expected) => {
    expect(layout(paginatePreviewItems(items, heights, usableHeightMm(heights, footer)))).toEqual(expected);
  });
});

describe('preview zoom, columns and placeholders', () => {
  it.each<[string, number, 'zoomIn' | 'zoomOut', number]>([
    ['out from the first step stays', 0.5, 'zoomOut', 0.5],
    ['in from a zoom that is not a step goes from 1', 1.3, 'zoomIn', 1.1],
    ['in from the last step stays', 1.5, 'zoomIn', 1.5],
    ['in from 1.1', 1.1, 'zoomIn', 1.25],
    ['out from 0.6 within a rounding', 0.6000001, 'zoomOut', 0.5],
  ])('zoom %s', (_name, start, move, expected) => {
    usePreviewZoomStore.setState({ zoom: start });
    usePreviewZoomStore.getState()[move]();
    expect(usePreviewZoomStore.getState().zoom).toBe(expected);
  });

  const PX_PER_MM_96_DPI = 96 / 25.4;
  it.each<[number, number, number]>([
    [1000, 1, 1],
    [1000, 0.5, 2],
    [500, 1, 1],
    [2500, 1, 3],
  ])('%i px at zoom %d show %i column(s)', (width, zoom, columns) => {
    expect(previewColumns(width, zoom, PX_PER_MM_96_DPI)).toBe(columns);
  });

  it('nine pages, a viewport lower than a page, at the top: pages 1 to 3 real', () => {
    const { first, last } = visiblePageRows(0, 800, 1, PX_PER_MM_96_DPI);
    const real = Array.from({ length: 9 }, (_, p) => p).filter((p) => p >= first && p <= last);
    expect(real.map((p) => p + 1)).toEqual([1, 2, 3]);
  });
});
