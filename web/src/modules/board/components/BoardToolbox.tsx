import { GripHorizontal } from 'lucide-react';
import { type PointerEvent as ReactPointerEvent, type RefObject, useEffect, useLayoutEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { DashboardTileDescriptor, GridMetrics, ModuleEntry, TileSpan } from '../state/boardTypes';
import type { BoardIconSize } from '../../userConfig/state/NavigationBoardLayout';
import { ModuleTile } from './ModuleTile';
import { DashboardTile } from './tiles/DashboardTile';

const WIDTH = 560;
const HEIGHT = 320;
const MARGIN = 8;

function clamp(position: { x: number; y: number }, area: { width: number; height: number }) {
  return {
    x: Math.min(Math.max(0, position.x), Math.max(0, area.width - WIDTH)),
    y: Math.min(Math.max(0, position.y), Math.max(0, area.height - HEIGHT)),
  };
}

/**
 * The catalogue of configuration mode: a floating panel inside the board area holding the
 * hidden modules and the tiles not on the page (drawn live at their real size), each dragged
 * out onto the grid or into a box. Its header moves it; the place is saved at the end of a move.
 */
export function BoardToolbox({
  panelRef,
  areaRef,
  position,
  onMoved,
  modules,
  tiles,
  iconSize,
  metrics,
  tileSpans,
  titleOf,
  onDragModule,
  onDragTile,
}: {
  panelRef: RefObject<HTMLDivElement | null>;
  areaRef: RefObject<HTMLElement | null>;
  position: { x: number; y: number } | null;
  onMoved: (position: { x: number; y: number }) => void;
  modules: readonly ModuleEntry[];
  tiles: readonly DashboardTileDescriptor[];
  iconSize: BoardIconSize;
  metrics: GridMetrics;
  tileSpans: Readonly<Record<string, TileSpan>>;
  titleOf: (tabId: string) => string;
  onDragModule: (event: ReactPointerEvent<HTMLDivElement>, tabId: string) => void;
  onDragTile: (event: ReactPointerEvent<HTMLDivElement>, tileId: string) => void;
}) {
  const { t } = useTranslation('navigationBoard');
  const [tab, setTab] = useState<'modules' | 'tiles'>('modules');
  const [area, setArea] = useState({ width: 0, height: 0 });
  const [moving, setMoving] = useState<{ x: number; y: number } | null>(null);

  useLayoutEffect(() => {
    const element = areaRef.current;
    if (element === null) return undefined;
    const measure = () => setArea({ width: element.clientWidth, height: element.clientHeight });
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [areaRef]);

  const stored = position ?? { x: area.width - WIDTH - MARGIN, y: MARGIN };
  const shown = clamp(moving ?? stored, area);

  const [press, setPress] = useState<{ pointerId: number; dx: number; dy: number } | null>(null);
  useEffect(() => {
    if (press === null) return undefined;
    let last = shown;
    const move = (event: PointerEvent) => {
      if (event.pointerId !== press.pointerId || areaRef.current === null) return;
      const r = areaRef.current.getBoundingClientRect();
      last = clamp({ x: event.clientX - r.left - press.dx, y: event.clientY - r.top - press.dy }, area);
      setMoving(last);
    };
    const up = (event: PointerEvent) => {
      if (event.pointerId !== press.pointerId) return;
      setPress(null);
      setMoving(null);
      onMoved(last);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', up);
    return () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', up);
    };
    // `shown` is read once, at the start of the move.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [press, area, areaRef, onMoved]);

  const startMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || areaRef.current === null) return;
    event.preventDefault();
    const r = areaRef.current.getBoundingClientRect();
    setPress({ pointerId: event.pointerId, dx: event.clientX - r.left - shown.x, dy: event.clientY - r.top - shown.y });
  };

  const span = (cols: number) => cols * metrics.cellWidth + (cols - 1) * metrics.gap;
  const high = (rows: number) => rows * metrics.cellHeight + (rows - 1) * metrics.gap;

  return (
    <div
      ref={panelRef}
      className="absolute z-40 flex flex-col overflow-hidden rounded-xl border border-base-300 bg-base-100 shadow-2xl"
      style={{ left: shown.x, top: shown.y, width: WIDTH, height: HEIGHT }}
      data-testid="board-toolbox"
    >
      <div className="flex cursor-move items-center gap-2 border-b border-base-300 bg-base-200 px-3 py-1.5" onPointerDown={startMove} data-testid="toolbox-header">
        <GripHorizontal size={14} className="text-base-content/50" />
        <span className="text-sm font-semibold">{t('navigationBoard.toolbox')}</span>
        <div role="tablist" className="tabs tabs-box tabs-xs ml-auto" onPointerDown={(e) => e.stopPropagation()}>
          <button type="button" role="tab" className={`tab ${tab === 'modules' ? 'tab-active' : ''}`} onClick={() => setTab('modules')} data-testid="toolbox-tab-modules">
            {t('navigationBoard.toolboxModules')} ({modules.length})
          </button>
          <button type="button" role="tab" className={`tab ${tab === 'tiles' ? 'tab-active' : ''}`} onClick={() => setTab('tiles')} data-testid="toolbox-tab-tiles">
            {t('navigationBoard.toolboxTiles')} ({tiles.length})
          </button>
        </div>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-2">
        {tab === 'modules' ? (
          modules.length === 0 ? (
            <p className="p-6 text-center text-sm text-base-content/60">{t('navigationBoard.allModulesPlaced')}</p>
          ) : (
            <div className="grid grid-cols-4 gap-1">
              {modules.map((m) => (
                <div key={m.tabId} style={{ height: metrics.cellHeight }}>
                  <ModuleTile tabId={m.tabId} title={titleOf(m.tabId)} iconSize={iconSize} onPointerDown={(e) => onDragModule(e, m.tabId)} />
                </div>
              ))}
            </div>
          )
        ) : tiles.length === 0 ? (
          <p className="p-6 text-center text-sm text-base-content/60">{t('navigationBoard.allTilesPlaced')}</p>
        ) : (
          <div className="flex flex-wrap gap-2">
            {tiles.map((tile) => {
              const s = tileSpans[tile.size]!;
              return (
                <div
                  key={tile.id}
                  className="cursor-grab"
                  style={{ width: span(s.cols), height: high(s.rows) }}
                  onPointerDown={(e) => onDragTile(e, tile.id)}
                  data-toolbox-tile={tile.id}
                >
                  <div className="pointer-events-none h-full w-full">
                    <DashboardTile tileId={tile.id} />
                  </div>
                </div>
              );
            })}
          </div>
        )}
      </div>
    </div>
  );
}
