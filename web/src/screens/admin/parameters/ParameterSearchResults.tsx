// The rows a search finds, drawn as the page draws them (a card per section, a heading per
// subsection, the rows side by side in the columns of the page's grid), but only those in
// sight, in a scroll area laid over the page's own view. A first letter matches more than
// half the page: mounting every matching row, or hiding and showing the page's rows, cost
// several frames per keystroke, while the screen only ever holds a screenful; the page's view
// underneath is left as it is, so clearing the search shows it again at once, where it was.
// The area stays mounted, hidden, while no search is typed: mounting it with a first letter
// set up its virtual list's scroll element, which scrolled it and read its height, two layouts
// of the new rows forced in the middle of the key's commit.
// The list's elements are kept from one text to the next, each place of the list drawing the
// item now there (a title's text, a row's label and value changed): each letter that changed
// the first rows made and removed a sixth of a screen of rows, cards and titles, each element
// made styled anew, when most of them only needed other text.
import { type Rect, useVirtualizer } from '@tanstack/react-virtual';
import { Settings } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useInterfaceTranslation } from '../../../kit/hooks/useInterfaceTranslation';
import { measureAfterLayout, observeRectAfterLayout } from '../../../kit/virtual/observeRectAfterLayout';
import { parameterPageCatalog } from '../adminCatalogues';
import { ParameterRow, type ParameterRowContext } from './ParameterRow';
import { resultItems } from './searchResultItems';
import { SECTION_ICONS } from './sectionIcons';

/** The page's grid: columns of at least 280 px, 12 px apart. */
const COLUMN_MIN = 280;
const COLUMN_GAP = 12;
/** A card's border and padding on each side (1 + 16 px). */
const CARD_INSET = 34;
/** The frames over which a new text's first screenful of rows is mounted. */
const STEPS = 6;

/** The grid's columns in a scroll area `width` pixels wide (its scroll bar and right padding, 4 px, off). */
function columnsIn(width: number): number {
  const inner = width - 4 - CARD_INSET;
  return Math.max(1, Math.floor((inner + COLUMN_GAP) / (COLUMN_MIN + COLUMN_GAP)));
}

/** Before the resize observer's first report (the area's first layout). */
const NO_SIZE: Rect = { width: 0, height: 0 };

export function ParameterSearchResults({
  rows, ctx, query, active,
}: {
  rows: readonly number[];
  ctx: ParameterRowContext;
  /** The search text: a new one starts the list from its top. */
  query: string;
  /** Whether a search is typed: otherwise the area is hidden, with no row. */
  active: boolean;
}) {
  const { t } = useInterfaceTranslation('parameterPage');
  const scrollRef = useRef<HTMLDivElement>(null);
  const catalog = parameterPageCatalog();
  // The found rows are text until one is focused or clicked.
  const plainCtx = useMemo(() => ({ ...ctx, plain: true }), [ctx]);
  // The area's size as the resize observer reports it, after a frame's layout: reading it as
  // the area mounts would lay out the page in the middle of the commit.
  const [size, setSize] = useState<Rect>(NO_SIZE);
  useLayoutEffect(() => {
    const element = scrollRef.current;
    if (!element) return;
    const measure = () =>
      setSize((s) => (s.width === element.clientWidth && s.height === element.clientHeight ? s : { width: element.clientWidth, height: element.clientHeight }));
    if (typeof ResizeObserver === 'undefined') {
      measure();
      return;
    }
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const columns = size.width > 0 ? columnsIn(size.width) : 3;
  const items = useMemo(() => resultItems(rows, catalog.registry, columns), [rows, catalog, columns]);
  const getItemKey = useCallback((i: number) => items[i]?.key ?? i, [items]);
  const estimateSize = useCallback((i: number) => (items[i]?.kind === 'section' ? 60 : items[i]?.kind === 'subsection' ? 28 : 52), [items]);
  const getScrollElement = useCallback(() => scrollRef.current, []);
  const measureElement = useMemo(() => measureAfterLayout<HTMLDivElement, Element>(estimateSize), [estimateSize]);
  const virtualizer = useVirtualizer<HTMLDivElement, Element>({
    count: items.length,
    getScrollElement,
    estimateSize,
    getItemKey,
    overscan: 1,
    measureElement,
    initialRect: NO_SIZE,
    observeElementRect: observeRectAfterLayout,
  });
  // Whether the list was scrolled from its top. A new search text brings it back there (a
  // search typed again after a clear too, even the same text), but scrolling a list already at
  // its top still lays it out in the middle of the key's work.
  const scrolled = useRef(false);
  useEffect(() => {
    if (!scrolled.current) return;
    scrolled.current = false;
    scrollRef.current?.scrollTo({ top: 0 });
  }, [query, active]);
  // A key that brings a screenful of new rows (the first letter, or the last one deleted back
  // to it) mounts them a sixth of the screen a frame: its own frame draws the top sixth with
  // the rows already there, each next frame the sixth below, so the keystroke's frame shows
  // the list filtered and no frame mounts a whole screenful. With a third, the first two
  // letters' frames (mounting some twenty rows) were the slowest of a search by 2-3 ms, and
  // their longest ran past a frame.
  // Until the area's size is known (a search typed as the page opens), all at once.
  const step = size.height > 0 ? size.height / STEPS : Infinity;
  // How far down the rows of this text are drawn, and whether they were all drawn once (then
  // scrolling draws at once, with no more steps); both start again with each new text, even
  // one typed before. Each is kept with the text it is for and written only after a render
  // (a frame's task, the layout effect), so a new text reads as not yet drawn.
  const reached = useRef<{ query: string; to: number } | null>(null);
  const completeFor = useRef<string | null>(null);
  const [, drawFurther] = useState(0);
  const reach = completeFor.current === query ? Infinity : reached.current?.query === query ? reached.current.to : step;
  const all = virtualizer.getVirtualItems();
  // The items of the last frame stay drawn: only new ones below the reach wait for a next
  // frame, and those after them (the drawn items follow one another, with no gap).
  const drawn = useRef<ReadonlySet<unknown>>(new Set());
  const waiting = reach === Infinity ? -1 : all.findIndex((v) => v.start >= reach && !drawn.current.has(v.key));
  const shown = waiting < 0 ? all : all.slice(0, waiting);
  // The list's measure of an element follows the item it draws, which changes in a kept element.
  const measureRefs = useRef(new Map<string, (element: HTMLDivElement | null) => void>());
  const measureRef = (key: string) => {
    let ref = measureRefs.current.get(key);
    if (!ref) measureRefs.current.set(key, (ref = (element) => virtualizer.measureElement(element)));
    return ref;
  };
  useLayoutEffect(() => {
    drawn.current = new Set(shown.map((v) => v.key));
    // Once complete a text stays so (its reach is then unbounded); any other text starts again.
    completeFor.current = waiting < 0 ? query : null;
    if (reached.current?.query !== query) reached.current = null;
  });
  useEffect(() => {
    // A text whose rows are all drawn asks for no other frame.
    if (waiting < 0) return;
    // After this frame is painted: a task posted from its callback runs after its rendering.
    // A new text cancels both (this effect's cleanup), so the reach set is always this text's.
    let timer: ReturnType<typeof setTimeout> | undefined;
    const next = reach + step >= size.height ? Infinity : reach + step;
    const frame = requestAnimationFrame(
      () =>
        (timer = setTimeout(() => {
          reached.current = { query, to: next };
          drawFurther((n) => n + 1);
        }, 0)),
    );
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [waiting, reach, step, query, size]);
  const top = shown[0]?.start ?? 0;
  const bottom = virtualizer.getTotalSize() - (shown.at(-1)?.end ?? 0);
  const grid = { gridTemplateColumns: `repeat(auto-fill, minmax(${COLUMN_MIN}px, 1fr))` };
  return (
    <div
      ref={scrollRef}
      className={`absolute inset-0 overflow-y-auto bg-base-200 pr-1 ${active ? '' : 'invisible'}`}
      data-testid="parameter-search-results"
      onScroll={(e) => {
        scrolled.current = e.currentTarget.scrollTop > 0;
      }}
    >
      {active && rows.length === 0 && <p className="p-6 text-center opacity-70">{t('noResult')}</p>}
      <div style={{ paddingTop: top, paddingBottom: bottom }}>
      {shown.map(({ index }) => {
        const item = items[index]!;
        // Each item a slice of its section's card: its sides, and its top or bottom edge at the ends.
        const edge = `border-x border-base-300 bg-base-100 px-4 ${item.last ? 'rounded-b-box border-b pb-4' : ''}`;
        let body;
        if (item.kind === 'section') {
          const Icon = SECTION_ICONS[catalog.sections.find((s) => s.key === item.section)?.icon ?? ''] ?? Settings;
          body = (
            <div className={index === 0 ? '' : 'pt-4'}>
              <h3 className={`card-title rounded-t-box border-t pt-4 pb-3 text-base ${edge}`}>
                <Icon className="size-5" />
                {t(`categories.${item.section}`)}
              </h3>
            </div>
          );
        } else if (item.kind === 'subsection') {
          const title = t(`sections.${item.section}.${item.subsection}`);
          // A subsection named as its section has no heading (nor its space).
          body = (
            <div className={`${edge} ${title === t(`categories.${item.section}`) ? '' : 'pb-2'}`} data-result-subsection={`${item.section}/${item.subsection}`}>
              {title !== t(`categories.${item.section}`) && <h4 className="text-sm font-semibold text-primary">{title}</h4>}
            </div>
          );
        } else {
          body = (
            <div className={`${item.last ? '' : 'pb-3'} ${edge}`}>
              <div className="grid gap-3" style={grid}>
                {item.lines.map((line, l) => (
                  <div
                    key={l}
                    className={item.full ? 'col-span-full grid gap-3' : ''}
                    style={line.length > 1 ? { gridTemplateColumns: `repeat(${line.length}, minmax(0, 1fr))` } : undefined}
                  >
                    {line.map((r, k) => (
                      <div key={k} data-row={r.row.name}>
                        <ParameterRow row={r.row} ctx={plainCtx} />
                      </div>
                    ))}
                  </div>
                ))}
              </div>
            </div>
          );
        }
        return (
          <div key={index} data-index={index} ref={measureRef(item.key)}>
            {body}
          </div>
        );
      })}
      </div>
    </div>
  );
}
