import { type KeyboardEvent, type MouseEvent, type PointerEvent as ReactPointerEvent, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from '../../../kit/dialogs/notify';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import { lazyPart } from '../../../utils/lazyPart';
import { type BoardDragItem, useBoardDrag } from '../hooks/useBoardDrag';
import { useNavigationBoardLayout } from '../hooks/useNavigationBoardLayout';
import { useSelectModule } from '../hooks/useSelectModule';
import { type ItemRect, useSelectionBand } from '../hooks/useSelectionBand';
import type { BoardItemKey, DropTarget, PlacedCell } from '../state/boardTypes';
import { boardLayoutOps } from '../utils/boardLayoutOps';
import { boardTables } from '../utils/boardTables';
import { findMatchingModules } from '../utils/findMatchingModules';
import { itemKey, splitItemKey } from '../utils/itemKey';
import { type BoardMode, BoardToolbar } from './BoardToolbar';
import { BoxTile } from './BoxTile';
import { DragGhost } from './DragGhost';
import { ModuleTile } from './ModuleTile';
import { DashboardTile } from './tiles/DashboardTile';

// What the configuration mode, the two menus and a box's popover draw is fetched when first
// shown: the board's first frame needs none of it.
const BoardToolbox = lazyPart(async () => (await import('./BoardToolbox')).BoardToolbox, { name: 'BoardToolbox' });
const BoardSettingsMenu = lazyPart(async () => (await import('./BoardSettingsMenu')).BoardSettingsMenu, { name: 'BoardSettingsMenu' });
const BoardColorMenu = lazyPart(async () => (await import('./BoardColorMenu')).BoardColorMenu, { name: 'BoardColorMenu' });
const BoxPopover = lazyPart(async () => (await import('./BoxPopover')).BoxPopover, { name: 'BoxPopover' });

const ONE_CELL = { cols: 1, rows: 1 };

function isTextField(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && (target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName));
}

/**
 * The home tab: up to three pages of module icons, boxes and indicator tiles. In navigation
 * mode a click opens a module (a middle click without activating it) and a box opens its
 * popover; in configuration mode items are selected, dragged, coloured and removed, and the
 * catalogue holds what is not on the page. The layout lives in the user configuration only.
 */
export function NavigationBoard({ navigationBoardTabId }: { navigationBoardTabId: string }) {
  const { t } = useTranslation('navigationBoard');
  const board = useNavigationBoardLayout();
  const select = useSelectModule();
  const registry = boardTables.moduleRegistry();
  const moduleByTab = useMemo(() => new Map(registry.map((m) => [m.tabId, m])), [registry]);

  const [mode, setMode] = useState<BoardMode>('navigation');
  const [query, setQuery] = useState('');
  const [selection, setSelection] = useState<BoardItemKey[]>([]);
  const [toolboxOpen, setToolboxOpen] = useState(false);
  const [menu, setMenu] = useState<'settings' | 'colors' | null>(null);
  const [popover, setPopover] = useState<{ boxId: string; anchor: HTMLElement } | null>(null);
  const [cellMenu, setCellMenu] = useState<{ x: number; y: number; col: number; row: number } | null>(null);

  const gridRef = useRef<HTMLDivElement | null>(null);
  const areaRef = useRef<HTMLDivElement | null>(null);
  const toolboxRef = useRef<HTMLDivElement | null>(null);
  const searchRef = useRef<HTMLInputElement | null>(null);
  const settingsRef = useRef<HTMLButtonElement | null>(null);
  const colorRef = useRef<HTMLButtonElement | null>(null);
  const bandBase = useRef<BoardItemKey[]>([]);

  const configuring = mode === 'configuration';
  const { metrics, placement, activePage, activePageIndex, iconSize } = board;

  const titleOf = useCallback((tabId: string) => {
    const entry = moduleByTab.get(tabId);
    return entry ? t(entry.titleKey, { defaultValue: tabId }) : tabId;
  }, [moduleByTab, t]);

  const boxLabel = useCallback(
    (box: { label: string; labelKey: string | null }) => box.label || (box.labelKey ? t(box.labelKey, { defaultValue: '' }) : '') || t('navigationBoard.box'),
    [t],
  );

  const setGrid = useCallback((element: HTMLDivElement | null) => {
    gridRef.current = element;
    board.containerRef(element);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [board.containerRef]);

  useEffect(() => searchRef.current?.focus(), []);
  useEffect(() => {
    setSelection([]);
    setPopover(null);
  }, [activePageIndex, mode]);

  // ---- search
  const matches = useMemo(() => findMatchingModules(registry, query, (m) => titleOf(m.tabId)), [registry, query, titleOf]);
  const matchIds = useMemo(() => (matches === null ? null : new Set(matches.map((m) => m.tabId))), [matches]);
  const dimmed = (tabIds: readonly string[]) => matchIds !== null && !tabIds.some((id) => matchIds.has(id));

  const open = useCallback((tabIds: readonly string[]) => {
    const unique = [...new Set(tabIds)];
    unique.forEach((id, i) => {
      const entry = moduleByTab.get(id);
      if (entry) select(navigationBoardTabId, entry, { activate: i === 0 });
    });
  }, [moduleByTab, navigationBoardTabId, select]);

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Escape') setQuery('');
    if (event.key === 'Enter' && !configuring && matches !== null && matches.length > 0) open([matches[0]!.tabId]);
  };

  // ---- opening the selection with Enter (navigation mode)
  useEffect(() => {
    if (configuring || selection.length === 0) return undefined;
    const key = (event: globalThis.KeyboardEvent) => {
      // Read when the key comes, not subscribed: the whole board rendered again at each switch
      // to and from its tab only to tell this listener.
      if (useTabsStore.getState().activeTabId !== navigationBoardTabId) return;
      if (event.key !== 'Enter' || isTextField(event.target)) return;
      const ids: string[] = [];
      for (const k of selection) {
        const { kind, id } = splitItemKey(k);
        if (kind === 'module') ids.push(id);
        if (kind === 'box') ids.push(...(activePage.boxes[id]?.modules ?? []));
      }
      open(ids);
      setSelection([]);
    };
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  }, [navigationBoardTabId, configuring, selection, activePage, open]);

  // ---- geometry
  const rectOf = useCallback((cell: PlacedCell) => {
    const m = metrics!;
    return {
      left: cell.col * (m.cellWidth + m.gap),
      top: cell.row * (m.cellHeight + m.gap),
      width: cell.cols * m.cellWidth + (cell.cols - 1) * m.gap,
      height: cell.rows * m.cellHeight + (cell.rows - 1) * m.gap,
    };
  }, [metrics]);

  const itemRects = useCallback((): ItemRect[] => {
    if (placement === null || metrics === null) return [];
    return [
      ...Object.entries(placement.tiles).map(([id, c]) => ({ key: itemKey('tile', id), ...rectOf(c) })),
      ...Object.entries(placement.boxes).map(([id, c]) => ({ key: itemKey('box', id), ...rectOf(c) })),
      ...Object.entries(placement.modules).map(([id, c]) => ({ key: itemKey('module', id), ...rectOf(c) })),
    ];
  }, [placement, metrics, rectOf]);

  // ---- drag and drop
  const onDrop = useCallback((item: BoardDragItem, target: DropTarget) => {
    if (item.keys.length > 1) board.dropGroup(item.keys, item.key, target);
    else board.drop(item.key, target, item.source);
  }, [board]);
  const { drag, beginDrag, wasDragged } = useBoardDrag({ gridRef, toolboxRef: toolboxOpen ? toolboxRef : { current: null }, metrics, onDrop });

  useEffect(() => {
    if (drag !== null && typeof drag.item.source === 'object') setPopover(null);
  }, [drag]);

  const pressItem = (event: ReactPointerEvent<HTMLElement>, key: BoardItemKey, span = ONE_CELL) => {
    if (!configuring) return;
    const keys = selection.includes(key) && selection.length > 1 ? selection : [key];
    beginDrag(event, { key, keys, source: 'board', span });
  };

  const targetRow = drag?.target && 'row' in drag.target ? drag.target.row + drag.item.span.rows - 1 : null;
  const contentHeight = useMemo(
    () => (metrics === null ? 0 : boardLayoutOps.contentHeight(activePage, metrics.columns, iconSize, targetRow, drag !== null)),
    [activePage, metrics, iconSize, targetRow, drag !== null], // eslint-disable-line react-hooks/exhaustive-deps
  );

  // ---- selection
  const toggle = (key: BoardItemKey) => setSelection((s) => (s.includes(key) ? s.filter((k) => k !== key) : [...s, key]));
  const { band, beginBand } = useSelectionBand(gridRef, itemRects, (keys, additive) =>
    setSelection(additive ? [...new Set([...bandBase.current, ...keys])] : keys),
  );

  const onModuleClick = (event: MouseEvent, tabId: string) => {
    if (wasDragged()) return;
    if (configuring) toggle(itemKey('module', tabId));
    else {
      const entry = moduleByTab.get(tabId);
      if (entry) select(navigationBoardTabId, entry, { activate: event.button !== 1 });
    }
  };

  // ---- changes that ask first
  const deletePage = async (index: number) => {
    setMenu(null);
    const ok = await notify.confirm(t('navigationBoard.deleteConfirm', { n: index + 1 }), {
      title: t('navigationBoard.deletePage'),
      confirmLabel: t('navigationBoard.deleteAction'),
      cancelLabel: t('navigationBoard.cancel'),
    });
    if (ok) board.deletePage(index);
  };
  const resetPage = async () => {
    const ok = await notify.confirm(t('navigationBoard.resetConfirm'), {
      title: t('navigationBoard.reset'),
      confirmLabel: t('navigationBoard.resetAction'),
      cancelLabel: t('navigationBoard.cancel'),
    });
    if (ok) board.reset();
  };

  const onGridContextMenu = (event: MouseEvent<HTMLDivElement>) => {
    if (metrics === null || gridRef.current === null || event.target !== event.currentTarget) return;
    const r = gridRef.current.getBoundingClientRect();
    const col = Math.floor((event.clientX - r.left) / (metrics.cellWidth + metrics.gap));
    const row = Math.floor((event.clientY - r.top) / (metrics.cellHeight + metrics.gap));
    if (col >= metrics.columns || !board.isCellFree(col, row)) return;
    event.preventDefault();
    setCellMenu({ x: event.clientX, y: event.clientY, col, row });
  };
  useEffect(() => {
    if (cellMenu === null) return undefined;
    const close = () => setCellMenu(null);
    window.addEventListener('pointerdown', close);
    window.addEventListener('keydown', close);
    return () => {
      window.removeEventListener('pointerdown', close);
      window.removeEventListener('keydown', close);
    };
  }, [cellMenu]);

  const selectedModulesOrBoxes = selection.some((k) => !k.startsWith('tile:'));
  const dragging = (key: BoardItemKey) => drag !== null && drag.item.keys.includes(key);
  const fade = (key: BoardItemKey, ids: readonly string[]) => (dragging(key) ? 0.3 : dimmed(ids) ? 0.2 : 1);
  const popoverBox = popover ? activePage.boxes[popover.boxId] : undefined;
  const spans = boardTables.tileSpans();

  return (
    <nav className="flex h-full min-h-0 flex-col bg-base-200/40" aria-label={t('navigationBoard.title')} data-testid="navigation-board" data-mode={mode}>
      <BoardToolbar
        mode={mode}
        onMode={setMode}
        query={query}
        onQuery={setQuery}
        onSearchKey={onSearchKey}
        searchRef={searchRef}
        pageCount={board.pageCount}
        activePageIndex={activePageIndex}
        onPage={board.setActivePage}
        toolboxOpen={toolboxOpen}
        onToggleToolbox={() => setToolboxOpen((o) => !o)}
        settingsRef={settingsRef}
        onSettings={() => setMenu((m) => (m === 'settings' ? null : 'settings'))}
        colorRef={colorRef}
        onColors={() => setMenu((m) => (m === 'colors' ? null : 'colors'))}
        canColor={selectedModulesOrBoxes}
        canRemove={selection.length > 0}
        onRemove={() => {
          board.removeItems(selection);
          setSelection([]);
        }}
        onReset={() => void resetPage()}
      />
      <div ref={areaRef} className="relative min-h-0 flex-1">
        <div className="absolute inset-0 overflow-auto p-4">
          <div
            ref={setGrid}
            className="relative w-full select-none"
            style={{ height: contentHeight }}
            onPointerDown={(e) => {
              bandBase.current = selection;
              beginBand(e);
            }}
            onContextMenu={onGridContextMenu}
            data-testid="board-grid"
            data-columns={metrics?.columns}
          >
            {board.ready && placement !== null && metrics !== null && (
              <>
                {Object.entries(placement.tiles).map(([id, cell]) => {
                  const key = itemKey('tile', id);
                  return (
                    <div
                      key={`${activePageIndex}:${id}`}
                      className={`absolute ${configuring ? 'cursor-grab' : ''}`}
                      style={{ ...rectOf(cell), opacity: dragging(key) ? 0.3 : matchIds !== null ? 0.2 : 1 }}
                      onPointerDown={(e) => pressItem(e, key, spans[boardTables.dashboardTiles().find((d) => d.id === id)?.size ?? 'kpi'])}
                      onClick={() => configuring && !wasDragged() && toggle(key)}
                      data-tile={id}
                      data-col={cell.col}
                      data-row={cell.row}
                    >
                      <div className={`h-full w-full ${configuring ? 'pointer-events-none' : ''}`}>
                        <DashboardTile tileId={id} />
                      </div>
                      {selection.includes(key) && (
                        <span className="absolute right-1 top-1">
                          <span className="badge badge-primary badge-xs">✓</span>
                        </span>
                      )}
                    </div>
                  );
                })}
                {Object.entries(placement.boxes).map(([id, cell]) => {
                  const box = activePage.boxes[id];
                  if (box === undefined) return null;
                  const key = itemKey('box', id);
                  return (
                    <div key={id} className="absolute" style={{ ...rectOf(cell), opacity: fade(key, box.modules) }} data-col={cell.col} data-row={cell.row}>
                      <BoxTile
                        boxId={id}
                        label={boxLabel(box)}
                        modules={box.modules}
                        iconSize={iconSize}
                        bg={box.bg}
                        selected={selection.includes(key)}
                        onPointerDown={(e) => pressItem(e, key)}
                        onClick={(e) => {
                          if (wasDragged()) return;
                          // Read now: the updater may run after the handler, once React has cleared currentTarget.
                          const anchor = e.currentTarget;
                          if (configuring) toggle(key);
                          else setPopover((p) => (p?.boxId === id ? null : { boxId: id, anchor }));
                        }}
                      />
                    </div>
                  );
                })}
                {Object.entries(placement.modules).map(([tabId, cell]) => {
                  const key = itemKey('module', tabId);
                  return (
                    <div key={tabId} className="absolute" style={{ ...rectOf(cell), opacity: fade(key, [tabId]) }} data-col={cell.col} data-row={cell.row}>
                      <ModuleTile
                        tabId={tabId}
                        title={titleOf(tabId)}
                        iconSize={iconSize}
                        bg={activePage.icons[tabId]?.bg}
                        selected={selection.includes(key)}
                        data-dimmed={dimmed([tabId]) ? 'true' : undefined}
                        onPointerDown={(e) => pressItem(e, key)}
                        onMouseDown={(e) => e.button === 1 && e.preventDefault()}
                        onClick={(e) => onModuleClick(e, tabId)}
                        onAuxClick={(e) => {
                          if (e.button !== 1) return;
                          if (configuring) toggle(key);
                          else onModuleClick(e, tabId);
                        }}
                      />
                    </div>
                  );
                })}
                {drag?.target && 'col' in drag.target && (
                  <div
                    className="pointer-events-none absolute rounded-xl border-2 border-dashed border-primary"
                    style={rectOf({ col: drag.target.col, row: drag.target.row, ...drag.item.span })}
                    data-testid="drop-outline"
                  />
                )}
                {band && (
                  <div
                    className="pointer-events-none absolute border border-primary bg-primary/10"
                    style={band}
                    data-testid="selection-band"
                  />
                )}
              </>
            )}
          </div>
        </div>
        {configuring && toolboxOpen && metrics !== null && (
          <BoardToolbox
            panelRef={toolboxRef}
            areaRef={areaRef}
            position={board.toolboxPosition}
            onMoved={board.setToolboxPosition}
            modules={registry.filter((m) => board.hiddenModuleIds.has(m.tabId))}
            tiles={boardTables.dashboardTiles().filter((d) => !Object.hasOwn(activePage.tiles, d.id))}
            iconSize={iconSize}
            metrics={metrics}
            tileSpans={spans}
            titleOf={titleOf}
            onDragModule={(e, tabId) => beginDrag(e, { key: itemKey('module', tabId), keys: [itemKey('module', tabId)], source: 'toolbox', span: ONE_CELL })}
            onDragTile={(e, id) => {
              const size = boardTables.dashboardTiles().find((d) => d.id === id)?.size ?? 'kpi';
              beginDrag(e, { key: itemKey('tile', id), keys: [itemKey('tile', id)], source: 'toolbox', span: spans[size] });
            }}
          />
        )}
      </div>
      {drag !== null && (
        <DragGhost drag={drag} iconSize={iconSize} titleOf={titleOf} boxLabel={(id) => (activePage.boxes[id] ? boxLabel(activePage.boxes[id]) : '')} boxModules={(id) => activePage.boxes[id]?.modules ?? []} />
      )}
      {menu === 'settings' && (
        <BoardSettingsMenu
          trigger={settingsRef}
          pageCount={board.pageCount}
          activePageIndex={activePageIndex}
          iconSize={iconSize}
          onSelectPage={board.setActivePage}
          onDeletePage={(i) => void deletePage(i)}
          onAddPage={board.addPage}
          onIconSize={board.setIconSize}
          onClose={() => setMenu(null)}
        />
      )}
      {menu === 'colors' && (
        <BoardColorMenu trigger={colorRef} onColor={(c) => board.setItemsColor(selection, c)} onClose={() => setMenu(null)} />
      )}
      {popover !== null && popoverBox !== undefined && !configuring && (
        <BoxPopover
          boxId={popover.boxId}
          anchor={popover.anchor}
          label={popoverBox.label}
          placeholder={boxLabel(popoverBox)}
          modules={popoverBox.modules}
          iconSize={iconSize}
          titleOf={titleOf}
          onRename={(label) => board.renameBox(popover.boxId, label)}
          onOpen={(id) => {
            if (wasDragged()) return;
            open([id]);
            setPopover(null);
          }}
          onOpenAll={() => open(popoverBox.modules)}
          onDragModule={(e, id) =>
            beginDrag(e, { key: itemKey('module', id), keys: [itemKey('module', id)], source: { box: popover.boxId }, span: ONE_CELL })
          }
          onClose={() => setPopover(null)}
        />
      )}
      {cellMenu !== null && (
        <ul className="menu fixed z-[60] w-48 rounded-box border border-base-300 bg-base-100 p-1 shadow-xl" style={{ left: cellMenu.x, top: cellMenu.y }} data-testid="cell-menu">
          <li>
            <button
              type="button"
              onPointerDown={(e) => e.stopPropagation()}
              onClick={() => {
                board.createBox(cellMenu.col, cellMenu.row);
                setCellMenu(null);
              }}
            >
              {t('navigationBoard.createBox')}
            </button>
          </li>
        </ul>
      )}
    </nav>
  );
}
