// An active column of the views tab: its sort buttons and width field while the view is
// editable. Clicks and keys in these controls leave the row's selection alone.
import { ArrowDown, ArrowUp } from 'lucide-react';
import type { ViewColumnItem } from '../state/ViewColumnItem';
import type { DualListRenderOptions } from './DualListEditor';
import { DualListItem } from './DualListItem';

export interface ViewColumnRowProps {
  item: ViewColumnItem;
  options: DualListRenderOptions;
  onSort: (key: string, direction: 'ASC' | 'DESC') => void;
  onWidth: (key: string, width: number | undefined) => void;
}

const stop = { onClick: (e: { stopPropagation(): void }) => e.stopPropagation(), onKeyDown: (e: { stopPropagation(): void }) => e.stopPropagation() };

export function ViewColumnRow({ item, options, onSort, onWidth }: ViewColumnRowProps) {
  const sortButton = (direction: 'ASC' | 'DESC') => (
    <button
      type="button"
      className={`btn btn-xs join-item ${item.sortDirection === direction ? 'btn-primary' : 'btn-ghost'}`}
      title={direction === 'ASC' ? 'Tri croissant' : 'Tri decroissant'}
      aria-pressed={item.sortDirection === direction}
      onClick={() => onSort(item.key, direction)}
    >
      {direction === 'ASC' ? <ArrowUp size={12} /> : <ArrowDown size={12} />}
    </button>
  );
  return (
    <DualListItem
      item={item}
      isReadOnly={options.isReadOnly}
      isSelected={options.isSelected}
      actionType={options.actionType}
      onAction={options.onAction}
      onItemClick={options.onItemClick}
      renderExtra={() => (
        <span className="flex items-center gap-1" data-dnd-ignore {...stop}>
          <span className={`join ${item.sortDirection ? 'rounded ring-1 ring-primary' : ''}`}>
            {sortButton('ASC')}
            {sortButton('DESC')}
          </span>
          <input
            type="number"
            className="input input-xs input-bordered w-16"
            title="Largeur en pixels"
            placeholder={item.defaultWidth !== undefined ? String(item.defaultWidth) : 'auto'}
            value={item.currentWidth ?? ''}
            onChange={(e) => {
              const text = e.target.value.trim();
              const value = Number.parseInt(text, 10);
              onWidth(item.key, text === '' || Number.isNaN(value) ? undefined : value);
            }}
          />
          <span className="text-xs">px</span>
        </span>
      )}
    />
  );
}
