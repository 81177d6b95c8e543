import type { HTMLAttributes } from 'react';
import type { BoardIconSize } from '../../userConfig/state/NavigationBoardLayout';
import { boardColorStyle } from '../utils/boardColorStyle';
import { ICON_SIZE_METRICS } from '../utils/ICON_SIZE_METRICS';
import { ColorBar } from './ColorBar';
import { ModuleChip } from './ModuleChip';
import { SelectionMark } from './SelectionMark';

/** A module on the board: its chip and its translated title, centred in its cell. */
export function ModuleTile({
  tabId,
  title,
  iconSize,
  bg,
  selected = false,
  ...rest
}: {
  tabId: string;
  title: string;
  iconSize: BoardIconSize;
  bg?: string | null;
  selected?: boolean;
} & HTMLAttributes<HTMLDivElement>) {
  const m = ICON_SIZE_METRICS[iconSize];
  return (
    <div
      className="relative flex h-full w-full cursor-pointer select-none flex-col items-center justify-center gap-1.5 overflow-hidden rounded-xl border border-transparent px-2 transition-colors hover:bg-base-200"
      style={boardColorStyle(bg)}
      title={title}
      data-module={tabId}
      {...rest}
    >
      <ModuleChip tabId={tabId} iconSize={iconSize} />
      <span className="w-full truncate text-center leading-tight" style={{ fontSize: m.text }}>
        {title}
      </span>
      {selected && <SelectionMark />}
      <ColorBar bg={bg} />
    </div>
  );
}
