// The frame of the three documentation viewers: a header band, the document in a column that
// scrolls (and pans with the mouse outside the text), and the viewer's side panel, which
// follows the section being read.
import { type ReactNode, useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { BaseSheet } from '../../../kit/sheet/BaseSheet';
import { useDragToScroll } from '../../tables/hooks/useDragToScroll';
import type { TabIcon } from '../../tabs/state/TabDescriptor';
import type { TocEntry } from '../utils/renderMarkdownSections';
import { MarkdownSurface } from './MarkdownSurface';
import '../styles/markdown.css';

/** Where a drag selects text instead of panning the column. */
export const DRAG_SCROLL_IGNORE_SELECTOR = '.pn-hero, .pn-section, .pn-footer';
/** Only the top 30 % of the column counts as being read. */
const READING_MARGIN = '0px 0px -70% 0px';

export interface MarkdownSidebarArgs {
  activeId: string | null;
  scrollToSection: (id: string) => void;
  isCollapsed: boolean;
  onToggleCollapse: () => void;
}

interface Props {
  icon: TabIcon;
  title: string;
  subtitle?: ReactNode;
  html: string;
  /** Given: the page shows it instead of a document. */
  emptyLabel?: string;
  toc: readonly TocEntry[];
  /** The shown document's id; when it changes the column goes back to the top. */
  resetKey: string | null | undefined;
  renderSidebar: (args: MarkdownSidebarArgs) => ReactNode;
}

export function MarkdownPage({ icon: Icon, title, subtitle, html, emptyLabel, toc, resetKey, renderSidebar }: Props) {
  const [column, setColumn] = useState<HTMLDivElement | null>(null);
  const [activeId, setActiveId] = useState<string | null>(toc[0]?.id ?? null);
  const [isCollapsed, setCollapsed] = useState(false);
  const firstId = useRef<string | null>(null);
  firstId.current = toc[0]?.id ?? null;
  useDragToScroll(column, true, DRAG_SCROLL_IGNORE_SELECTOR);

  useLayoutEffect(() => {
    column?.scrollTo({ top: 0, behavior: 'instant' });
    setActiveId(firstId.current);
  }, [resetKey, column]);

  useEffect(() => {
    if (!column || toc.length === 0 || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver(
      (entries) => {
        let highest: IntersectionObserverEntry | undefined;
        for (const entry of entries)
          if (entry.isIntersecting && (!highest || entry.boundingClientRect.top < highest.boundingClientRect.top)) highest = entry;
        if (highest) setActiveId(highest.target.id);
      },
      { root: column, rootMargin: READING_MARGIN, threshold: 0 },
    );
    for (const section of column.querySelectorAll('.pn-section')) observer.observe(section);
    return () => observer.disconnect();
  }, [column, html, toc]);

  const scrollToSection = useCallback(
    (id: string) => {
      const section = column?.querySelector<HTMLElement>(`#${CSS.escape(id)}`);
      if (column && section) {
        const top = section.getBoundingClientRect().top - column.getBoundingClientRect().top + column.scrollTop;
        column.scrollTo({ top, behavior: 'smooth' });
      }
      setActiveId(id);
    },
    [column],
  );

  const sidebar = renderSidebar({ activeId, scrollToSection, isCollapsed, onToggleCollapse: () => setCollapsed((c) => !c) });
  return (
    <BaseSheet scrollable={false}>
      <div className="flex h-full min-h-0 flex-col gap-3" data-testid="markdown-page">
        <header className="sticky top-0 z-10 flex items-center gap-2 rounded-box border border-base-300 bg-base-100 px-4 py-2 shadow-sm">
          <Icon className="size-5 shrink-0 text-primary" />
          <h1 className="text-lg font-semibold">{title}</h1>
          {subtitle && (
            <>
              <span className="text-base-content/50" aria-hidden>
                ·
              </span>
              {subtitle}
            </>
          )}
        </header>
        <div className="flex min-h-0 flex-1 gap-3">
          <div ref={setColumn} className="min-h-0 min-w-0 flex-1 overflow-y-auto" data-testid="doc-column">
            <MarkdownSurface html={html} isEmpty={emptyLabel !== undefined} emptyLabel={emptyLabel ?? ''} />
          </div>
          {sidebar}
        </div>
      </div>
    </BaseSheet>
  );
}
