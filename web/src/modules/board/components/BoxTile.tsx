import type { HTMLAttributes } from 'react';
import type { BoardIconSize } from '../../userConfig/state/NavigationBoardLayout';
import { boardColorStyle } from '../utils/boardColorStyle';
import { ICON_SIZE_METRICS } from '../utils/ICON_SIZE_METRICS';
import { ColorBar } from './ColorBar';
import { ModuleChip } from './ModuleChip';
import { SelectionMark } from './SelectionMark';

/** A box on the board: up to nine of its modules as small chips on a 3 by 3 grid, and its label. */
export function BoxTile({
  boxId,
  label,
  modules,
  iconSize,
  bg,
  selected = false,
  ...rest
}: {
  boxId: string;
  label: string;
  modules: readonly string[];
  iconSize: BoardIconSize;
  bg?: string | null;
  selected?: boolean;
} & HTMLAttributes<HTMLDivElement>) {
  const m = ICON_SIZE_METRICS[iconSize];
  const cell = m.mini + 8;
  return (
    <div
      className="relative flex h-full w-full cursor-pointer select-none flex-col items-center justify-center gap-1.5 overflow-hidden rounded-xl border border-transparent px-2 transition-colors hover:bg-base-200"
      style={boardColorStyle(bg)}
      title={label}
      data-box={boxId}
      data-box-drop={boxId}
      {...rest}
    >
      <span
        className="grid shrink-0 content-start gap-0.5 rounded-lg border border-base-300 bg-base-100 p-1 shadow-sm"
        style={{ gridTemplateColumns: `repeat(3, ${cell}px)`, gridAutoRows: `${cell}px`, height: 3 * cell + 2 * 2 + 10 }}
      >
        {modules.length === 0 ? (
          <span className="col-span-3 row-span-3 rounded border border-dashed border-base-content/30" />
        ) : (
          modules.slice(0, 9).map((id) => <ModuleChip key={id} tabId={id} iconSize={iconSize} mini />)
        )}
      </span>
      <span className="w-full truncate text-center font-medium leading-tight" style={{ fontSize: m.text }}>
        {label}
      </span>
      {selected && <SelectionMark />}
      <ColorBar bg={bg} />
    </div>
  );
}
