import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import type { BoardIconSize } from '../../userConfig/state/NavigationBoardLayout';
import type { BoardDragState } from '../hooks/useBoardDrag';
import { splitItemKey } from '../utils/itemKey';
import { BoxTile } from './BoxTile';
import { ModuleTile } from './ModuleTile';
import { DashboardCard } from './tiles/DashboardCard';

/** The look of the dragged item under the pointer, with the number of items when a group moves. */
export function DragGhost({
  drag,
  iconSize,
  titleOf,
  boxLabel,
  boxModules,
}: {
  drag: BoardDragState;
  iconSize: BoardIconSize;
  titleOf: (tabId: string) => string;
  boxLabel: (boxId: string) => string;
  boxModules: (boxId: string) => readonly string[];
}) {
  const { t } = useTranslation('dashboard');
  const { kind, id } = splitItemKey(drag.item.key);
  return createPortal(
    <div className="board-ghost rounded-xl bg-base-100 shadow-lg" style={{ left: drag.left, top: drag.top, width: drag.width, height: drag.height }} data-testid="drag-ghost">
      {kind === 'module' && <ModuleTile tabId={id} title={titleOf(id)} iconSize={iconSize} />}
      {kind === 'box' && <BoxTile boxId={id} label={boxLabel(id)} modules={boxModules(id)} iconSize={iconSize} />}
      {/* A tile's ghost is its frame only: drawing the tile again would load its data again. */}
      {kind === 'tile' && (
        <DashboardCard tileId={`ghost-${id}`} title={t(`tiles.${id}.label`)}>
          <span />
        </DashboardCard>
      )}
      {drag.item.keys.length > 1 && (
        <span className="badge badge-primary badge-sm absolute -right-2 -top-2" data-testid="ghost-count">
          {drag.item.keys.length}
        </span>
      )}
    </div>,
    document.body,
  );
}
