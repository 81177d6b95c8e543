import { memo } from 'react';
import type { BoardIconSize } from '../../userConfig/state/NavigationBoardLayout';
import { boardTables } from '../utils/boardTables';
import { ICON_SIZE_METRICS } from '../utils/ICON_SIZE_METRICS';
import { moduleIcon } from '../utils/moduleIcon';

/**
 * A module's icon on its coloured chip. Drawn from its props alone: the board renders again
 * at each switch to and from its tab and at each key of its search, its chips need not.
 */
export const ModuleChip = memo(function ModuleChip({ tabId, iconSize, mini = false }: { tabId: string; iconSize: BoardIconSize; mini?: boolean }) {
  const Icon = moduleIcon(tabId);
  const m = ICON_SIZE_METRICS[iconSize];
  const chip = boardTables.moduleColorClasses()[tabId]?.chip ?? 'bg-base-content/10 text-base-content/70';
  const box = mini ? m.mini + 8 : m.chip;
  return (
    <span className={`flex shrink-0 items-center justify-center rounded-lg ${chip}`} style={{ width: box, height: box }}>
      <Icon size={mini ? m.mini : m.icon} />
    </span>
  );
});
