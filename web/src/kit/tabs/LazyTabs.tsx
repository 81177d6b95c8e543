import { type ReactNode, useRef } from 'react';
import { TabStripScrollbar } from './TabStripScrollbar';

export interface LazyTab {
  id: string;
  label: string;
  [more: string]: unknown;
}

export interface LazyTabsProps<T extends LazyTab> {
  tabs: readonly T[];
  activeTab: string;
  visitedTabs: ReadonlySet<string> | readonly string[];
  onTabClick: (id: string) => void;
  renderContent: (id: string) => ReactNode;
  renderTab?: (tab: T, isActive: boolean) => ReactNode;
  tabClassName?: (tab: T, isActive: boolean) => string;
  emptyMessage?: ReactNode;
  tabListClassName?: string;
  contentClassName?: string;
}

const defaultTabClass = (_tab: LazyTab, isActive: boolean) => `tab whitespace-nowrap${isActive ? ' tab-active' : ''}`;

/**
 * A tab strip whose panels are mounted once visited: the active one fills the content box,
 * the others stay mounted and hidden. A strip wider than its box scrolls, with its own thin
 * scroll bar.
 */
export function LazyTabs<T extends LazyTab>(props: LazyTabsProps<T>) {
  const { tabs, activeTab, onTabClick, renderContent, emptyMessage } = props;
  const strip = useRef<HTMLDivElement>(null);
  const visited = props.visitedTabs instanceof Set ? props.visitedTabs : new Set(props.visitedTabs as readonly string[]);
  if (tabs.length === 0)
    return emptyMessage ? <div className="flex h-full items-center justify-center text-sm text-base-content/60">{emptyMessage}</div> : null;
  const tabClass = props.tabClassName ?? defaultTabClass;
  return (
    <div className="flex h-full min-h-0 flex-col" data-lazy-tabs="">
      <div
        ref={strip}
        role="tablist"
        className={props.tabListClassName ?? 'tabs tabs-boxed min-w-0 lazytabs-scroll'}
        style={{ flexWrap: 'nowrap', overflowX: 'auto', scrollbarWidth: 'none' }}
      >
        {tabs.map((tab) => {
          const active = tab.id === activeTab;
          return (
            <button
              key={tab.id}
              type="button"
              role="tab"
              aria-selected={active}
              title={tab.label}
              className={tabClass(tab, active)}
              data-lazy-tab={tab.id}
              onClick={() => onTabClick(tab.id)}
            >
              {props.renderTab ? props.renderTab(tab, active) : tab.label}
            </button>
          );
        })}
      </div>
      <TabStripScrollbar stripRef={strip} />
      <div className={props.contentClassName ?? 'min-h-0 flex-1'}>
        {tabs
          .filter((tab) => tab.id === activeTab || visited.has(tab.id))
          .map((tab) => (
            <div key={tab.id} className={tab.id === activeTab ? 'flex h-full min-h-0 flex-col' : 'hidden'} data-lazy-panel={tab.id}>
              {renderContent(tab.id)}
            </div>
          ))}
      </div>
    </div>
  );
}
