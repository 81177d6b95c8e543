// One row of a dual-list editor: grip and drag key when draggable, label, extra controls and
// the add or remove button.
import { GripVertical } from 'lucide-react';
import type { KeyboardEvent, MouseEvent, ReactNode } from 'react';
import type { DualListItemData } from '../state/DualListItemData';

export interface DualListItemProps {
  item: DualListItemData;
  isReadOnly?: boolean;
  noDrag?: boolean;
  actionType?: 'add' | 'remove';
  onAction?: (key: string) => void;
  isSelected?: boolean;
  onItemClick?: (key: string, event: MouseEvent | KeyboardEvent) => void;
  renderExtra?: () => ReactNode;
}

export function DualListItem({ item, isReadOnly = false, noDrag = false, actionType, onAction, isSelected = false, onItemClick, renderExtra }: DualListItemProps) {
  const draggable = !isReadOnly && !noDrag;
  return (
    <div
      role="option"
      tabIndex={0}
      aria-selected={isSelected}
      data-dnd-item={draggable ? item.key : undefined}
      data-item-key={item.key}
      className={`flex select-none items-center gap-2 rounded border border-base-300 bg-base-100 px-2 py-1 text-sm ${isReadOnly ? 'text-base-content/60' : ''} ${isSelected ? 'ring-2 ring-primary' : ''}`}
      onClick={(e) => onItemClick?.(item.key, e)}
      onKeyDown={(e) => {
        if (e.target !== e.currentTarget || (e.key !== 'Enter' && e.key !== ' ')) return;
        e.preventDefault();
        onItemClick?.(item.key, e);
      }}
    >
      {draggable && <GripVertical size={14} className="shrink-0 cursor-grab text-base-content/50" />}
      <span className="min-w-0 flex-1 truncate">{item.label}</span>
      {!isReadOnly && renderExtra?.()}
      {!isReadOnly && actionType && onAction && (
        <button
          type="button"
          className={`btn btn-circle btn-xs ${actionType === 'add' ? 'btn-success' : 'btn-error'}`}
          title={actionType === 'add' ? 'Ajouter' : 'Retirer'}
          onClick={(e) => {
            e.stopPropagation();
            onAction(item.key);
          }}
        >
          {actionType === 'add' ? '+' : '−'}
        </button>
      )}
    </div>
  );
}
