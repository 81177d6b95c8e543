// The row of tabs: the left actions, the pinned tabs as icons, the strip of the others (as many
// as fit), the open-tabs menu, and the favourites bar under it.
import { X } from 'lucide-react';
import { type ReactNode, useCallback, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useFavoriteTabs } from '../../modules/tabs/hooks/useFavoriteTabs';
import { useTabBarHandlers } from '../../modules/tabs/hooks/useTabBarHandlers';
import { useTabCloseActions } from '../../modules/tabs/hooks/useTabCloseActions';
import { useTabStripLayout } from '../../modules/tabs/hooks/useTabStripLayout';
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';
import { useDragReorder } from '../../kit/drag/useDragReorder';
import { detachTabToWindow } from '../../modules/tabs/utils/detachTabToWindow';
import { getCursorPosition } from '../../modules/windows/state/currentWindow';
import { isDesktopApp } from '../../utils/isDesktopApp';
import { FavoritesBar } from './FavoritesBar';
import { lazyPart } from '../../utils/lazyPart';
import { OpenTabsMenu } from './OpenTabsMenu';
import { TabIconView } from './TabIconView';
import { tabElementId } from './tabElementId';
import { tabPanelId } from './tabPanelId';

// The tab menu and the favourite's name dialog are fetched when first opened.
const TabContextMenu = lazyPart(async () => (await import('./TabContextMenu')).TabContextMenu, { name: 'TabContextMenu' });
const NameDialog = lazyPart(async () => (await import('./NameDialog')).NameDialog, { name: 'NameDialog' });

export function TabBar({ leftActions }: { leftActions?: ReactNode }) {
  const { t } = useTranslation('tabs');
  const tabs = useTabsStore((s) => s.tabs);
  const activeTabId = useTabsStore((s) => s.activeTabId);
  const { guardedCloseTab, guardedCloseOtherTabs } = useTabCloseActions();
  const favorites = useFavoriteTabs();
  const select = (id: string) => useTabsStore.getState().setActiveTab(id);
  const handlers = useTabBarHandlers(select, (id) => void guardedCloseTab(id), (id) => void guardedCloseOtherTabs(id));
  const [naming, setNaming] = useState<{ tabId: string; title: string } | null>(null);

  const pinned = useMemo(() => tabs.filter((tab) => tab.isPinned), [tabs]);
  const unpinned = useMemo(() => tabs.filter((tab) => !tab.isPinned), [tabs]);
  const strip = useRef<HTMLDivElement>(null);
  const layout = useTabStripLayout(unpinned, strip);
  const hiddenIds = useMemo(() => new Set(layout.hidden.map((tab) => tab.id)), [layout.hidden]);
  const seen = useRef(new Set<string>());

  // The strip's tabs slide aside while one is dragged along it; on the desktop a tab released
  // outside the window opens in a window of its own.
  const [stripEl, setStripEl] = useState<HTMLDivElement | null>(null);
  const stripRef = useCallback((el: HTMLDivElement | null) => {
    strip.current = el;
    setStripEl(el);
  }, []);
  useDragReorder(stripEl, {
    onReorder: (moved, target) => useTabsStore.getState().reorderTabs(moved, target),
    onDropOutside: isDesktopApp()
      ? (id, event) =>
          void getCursorPosition().then((cursor) => {
            const ratio = window.devicePixelRatio || 1;
            const point = cursor ?? { x: Math.round(event.screenX * ratio), y: Math.round(event.screenY * ratio) };
            return detachTabToWindow(id, { kind: 'auto' }, point);
          })
      : undefined,
  });

  const menuTab = handlers.contextMenu.tabId ? tabs.find((tab) => tab.id === handlers.contextMenu.tabId) : undefined;

  return (
    <header className="shrink-0" data-testid="tab-bar">
      <div className="flex h-10 items-center gap-1 border-b border-base-300 bg-base-100 px-2">
        {leftActions}
        {pinned.map((tab) => (
          <button
            key={tab.id}
            type="button"
            data-tab-id={tab.id}
            data-testid={`tab-${tab.id}`}
            className={`relative flex h-8 w-8 shrink-0 items-center justify-center rounded-btn hover:bg-base-200 ${tab.id === activeTabId ? 'bg-base-200' : ''}`}
            title={tab.title}
            aria-label={tab.title}
            aria-pressed={tab.id === activeTabId}
            onClick={() => handlers.onClick(tab.id)}
            onKeyDown={(e) => handlers.onKeyDown(tab.id, e)}
            onContextMenu={(e) => handlers.onContextMenu(tab.id, e)}
          >
            <TabIconView tabId={tab.id} icon={tab.icon} />
            {tab.id === activeTabId && <span className="absolute bottom-0 left-2 right-2 h-0.5 rounded-full bg-primary" />}
          </button>
        ))}
        <div ref={stripRef} className="flex min-w-0 flex-1 items-center gap-1 overflow-hidden" role="tablist" aria-label={t('item.strip')} data-tab-strip data-testid="tab-strip">
          {layout.visible.map((tab) => {
            const active = tab.id === activeTabId;
            const isNew = !seen.current.has(tab.id);
            seen.current.add(tab.id);
            return (
              <div
                key={tab.id}
                role="tab"
                tabIndex={0}
                aria-selected={active}
                id={tabElementId(tab.id)}
                aria-controls={active ? tabPanelId(tab.id) : undefined}
                data-tab-id={tab.id}
                data-dnd-item={tab.id}
                data-testid={`tab-${tab.id}`}
                className={`group relative flex h-8 shrink-0 cursor-pointer items-center gap-2 rounded-btn px-2 text-sm ${isNew ? 'tab-enter' : ''} ${active ? 'bg-primary/10 text-primary' : 'hover:bg-base-200'}`}
                style={{ width: layout.tabWidth, minWidth: 120, ['--tab-width' as string]: `${layout.tabWidth}px` }}
                onClick={() => handlers.onClick(tab.id)}
                onKeyDown={(e) => {
                  if (e.key === 'Delete' && tab.closable) {
                    e.preventDefault();
                    handlers.close(tab.id);
                  } else handlers.onKeyDown(tab.id, e);
                }}
                onMouseDown={(e) => handlers.onMouseDown(tab.id, tab.closable, e)}
                onAuxClick={handlers.onAuxClick}
                onContextMenu={(e) => handlers.onContextMenu(tab.id, e)}
              >
                <TabIconView tabId={tab.id} icon={tab.icon} />
                {tab.isLoading && <span className="loading loading-spinner loading-xs" />}
                <span className="min-w-0 flex-1 truncate" title={tab.title}>
                  {tab.title}
                </span>
                {tab.isDirty && <span className="text-warning">•</span>}
                {tab.closable && (
                  // The pointer's close mark: a tab holds no control of its own (the keyboard
                  // closes the focused tab with Delete, as its context menu does).
                  <span
                    aria-hidden="true"
                    className={`btn btn-ghost btn-xs btn-square h-5 min-h-0 w-5 ${active ? 'opacity-60' : 'opacity-0'} group-hover:opacity-100`}
                    title={t('item.close')}
                    onClick={(e) => {
                      e.stopPropagation();
                      handlers.close(tab.id);
                    }}
                    data-testid={`close-${tab.id}`}
                  >
                    <X size={12} />
                  </span>
                )}
                {active && <span className="absolute bottom-0 left-1/2 h-0.5 w-8 -translate-x-1/2 rounded-full bg-primary" />}
              </div>
            );
          })}
        </div>
        <OpenTabsMenu tabs={tabs} hiddenIds={hiddenIds} activeTabId={activeTabId} onSelect={select} onClose={(id) => void guardedCloseTab(id)} />
      </div>
      <FavoritesBar />
      {handlers.contextMenu.visible && menuTab && (
        <TabContextMenu
          x={handlers.contextMenu.x}
          y={handlers.contextMenu.y}
          tabId={menuTab.id}
          isFavorite={favorites.isFavorite(menuTab.id)}
          onClose={handlers.closeContextMenu}
          onCloseTab={() => handlers.close(menuTab.id)}
          onCloseOthers={() => handlers.closeOthers(menuTab.id)}
          onAddFavorite={() => setNaming({ tabId: menuTab.id, title: menuTab.title || menuTab.id })}
          onRemoveFavorite={() => favorites.removeFavorite(menuTab.id)}
          onMove={(target) => handlers.moveTo(menuTab.id, target)}
        />
      )}
      {naming && (
        <NameDialog
          title={t('favorites.addTitle')}
          initialValue={naming.title}
          confirmLabel={t('favorites.add')}
          onCancel={() => setNaming(null)}
          onConfirm={(label) => {
            favorites.addFavorite(naming.tabId, label);
            setNaming(null);
          }}
        />
      )}
    </header>
  );
}
