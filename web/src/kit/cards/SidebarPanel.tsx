import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { type ReactNode, useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { tabStripScroll } from './tabStripScroll';

export interface SidebarTab {
  key: string;
  label: string;
  icon?: ReactNode;
  /** A colour class of the tab. */
  color?: string;
}

export interface SidebarPanelProps {
  isCollapsed: boolean;
  onToggleCollapse: () => void;
  title?: string;
  tabs?: readonly SidebarTab[];
  activeTab?: string;
  onTabChange?: (key: string) => void;
  className?: string;
  children?: ReactNode;
  /** Width class when expanded. */
  expandedWidth?: string;
}

interface StripState {
  overflowing: boolean;
  canLeft: boolean;
  canRight: boolean;
}

const AT_REST: StripState = { overflowing: false, canLeft: false, canRight: false };

/** The framed, collapsible side column of a screen, with an optional scrolling strip of tabs. */
export function SidebarPanel({
  isCollapsed,
  onToggleCollapse,
  title = 'Bibliothèque',
  tabs = [],
  activeTab,
  onTabChange,
  className = '',
  children,
  expandedWidth = 'w-80',
}: SidebarPanelProps) {
  const strip = useRef<HTMLDivElement>(null);
  const [state, setState] = useState<StripState>(AT_REST);
  const showStrip = !isCollapsed && tabs.length >= 2;

  const measure = useCallback(() => {
    const el = strip.current;
    if (!el) return setState(AT_REST);
    const next = {
      overflowing: el.scrollWidth - el.clientWidth > 1,
      canLeft: el.scrollLeft > 1,
      canRight: el.scrollWidth - el.clientWidth - el.scrollLeft > 1,
    };
    setState((s) => (s.overflowing === next.overflowing && s.canLeft === next.canLeft && s.canRight === next.canRight ? s : next));
  }, []);

  const tabsKey = tabs.map((t) => t.key).join('|');
  useLayoutEffect(() => {
    measure();
    const el = strip.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [measure, tabsKey, isCollapsed, showStrip]);

  const extents = () => {
    const el = strip.current;
    if (!el) return [];
    return [...el.querySelectorAll<HTMLElement>('[data-sidebar-tab]')].map((t) => ({ left: t.offsetLeft, right: t.offsetLeft + t.offsetWidth }));
  };
  const scrollTo = (left: number | null) => {
    if (left !== null) strip.current?.scrollTo({ left, behavior: 'smooth' });
  };
  const step = (kind: 'next' | 'previous') => {
    const el = strip.current;
    if (el) scrollTo(tabStripScroll(kind, extents(), el.scrollLeft, el.clientWidth));
  };

  // A tab activated from outside comes into view, once the frame showing the change is
  // drawn: the tabs measured at once would lay the whole screen out in the middle of the
  // change that activated the tab (a line opened in its editor, the column widening), and
  // the frame would lay it out again. A strip that shows every tab has nothing to scroll.
  useEffect(() => {
    const index = tabs.findIndex((t) => t.key === activeTab);
    if (index < 0) return undefined;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => {
        const el = strip.current;
        if (el && el.scrollWidth - el.clientWidth > 1) scrollTo(tabStripScroll({ reveal: index }, extents(), el.scrollLeft, el.clientWidth));
      }, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      if (timer !== undefined) clearTimeout(timer);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [activeTab, tabsKey]);

  const { t } = useTranslation('controls');
  const toggleTitle = t(isCollapsed ? 'sidebarPanel.expand' : 'sidebarPanel.collapse');
  if (isCollapsed)
    return (
      <div className={`card border border-base-300 bg-base-100 w-12 self-start ${className}`} data-sidebar="collapsed">
        <div className="flex justify-center p-2">
          <button type="button" className="btn btn-ghost btn-sm btn-square" title={toggleTitle} aria-label={toggleTitle} onClick={onToggleCollapse}>
            <ChevronLeft className="size-4" aria-hidden />
          </button>
        </div>
      </div>
    );

  return (
    <div className={`card border border-base-300 bg-base-100 flex h-full flex-col ${expandedWidth} ${className}`} data-sidebar="expanded">
      <div className="flex items-center justify-between border-b border-base-300 px-3 py-2">
        <h2 className="text-lg font-semibold truncate">{title}</h2>
        <button type="button" className="btn btn-ghost btn-sm btn-square" title={toggleTitle} aria-label={toggleTitle} onClick={onToggleCollapse}>
          <ChevronRight className="size-4" aria-hidden />
        </button>
      </div>
      {showStrip && (
        <div className="flex items-stretch border-b border-base-300">
          {state.overflowing && (
            <button type="button" className="btn btn-ghost btn-xs rounded-none" aria-label="Onglet précédent" disabled={!state.canLeft} onClick={() => step('previous')}>
              <ChevronLeft className="size-3.5" aria-hidden />
            </button>
          )}
          <div ref={strip} className="flex flex-1 overflow-x-auto whitespace-nowrap [scrollbar-width:none]" onScroll={measure} role="tablist">
            {tabs.map((tab) => (
              <button
                key={tab.key}
                type="button"
                role="tab"
                aria-selected={tab.key === activeTab}
                className={`flex flex-1 shrink-0 items-center justify-center gap-1.5 whitespace-nowrap px-3 py-2 text-sm ${
                  tab.key === activeTab ? 'border-b-2 border-primary' : 'hover:bg-base-200'
                } ${tab.color ?? ''}`}
                onClick={() => onTabChange?.(tab.key)}
                data-sidebar-tab={tab.key}
              >
                {tab.icon}
                {tab.label}
              </button>
            ))}
          </div>
          {state.overflowing && (
            <button type="button" className="btn btn-ghost btn-xs rounded-none" aria-label="Onglet suivant" disabled={!state.canRight} onClick={() => step('next')}>
              <ChevronRight className="size-3.5" aria-hidden />
            </button>
          )}
        </div>
      )}
      <div className="min-h-0 flex-1 overflow-auto">{children}</div>
    </div>
  );
}
