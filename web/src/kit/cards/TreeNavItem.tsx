import { ChevronRight } from 'lucide-react';
import { type KeyboardEvent, type PointerEvent, type ReactNode, useState } from 'react';

export interface TreeNavItemProps {
  label: ReactNode;
  icon?: ReactNode;
  trailing?: ReactNode;
  level?: number;
  /** Given: the row can be expanded, and this says whether it is. */
  isExpanded?: boolean;
  isActive?: boolean;
  emphasis?: 'bold' | 'medium';
  title?: string;
  isDraggable?: boolean;
  className?: string;
  onClick?: () => void;
  onPointerDown?: (event: PointerEvent<HTMLDivElement>) => void;
}

/** A row of a navigation tree (documentation, parameters, templates), a keyboard button when clickable. */
export function TreeNavItem({
  label,
  icon,
  trailing,
  level = 0,
  isExpanded,
  isActive = false,
  emphasis = 'bold',
  title,
  isDraggable = false,
  className = '',
  onClick,
  onPointerDown,
}: TreeNavItemProps) {
  const [pressed, setPressed] = useState(false);
  const expandable = isExpanded !== undefined;
  const cursor = isDraggable ? (pressed ? 'cursor-grabbing' : 'cursor-grab') : onClick ? 'cursor-pointer' : '';
  const classes = [
    'card shadow-sm select-none transition-colors flex flex-row items-center gap-1.5 px-2 py-1',
    isActive ? 'bg-primary/15 text-primary' : 'bg-base-200 hover:bg-base-300',
    cursor,
    className,
  ]
    .filter((c) => c !== '')
    .join(' ');
  const onKeyDown = onClick
    ? (event: KeyboardEvent<HTMLDivElement>) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          onClick();
        }
      }
    : undefined;
  return (
    <div
      className={classes}
      style={level > 0 ? { marginLeft: level * 14 } : undefined}
      title={title}
      role={onClick ? 'button' : undefined}
      tabIndex={onClick ? 0 : undefined}
      aria-expanded={expandable ? isExpanded : undefined}
      aria-current={isActive ? 'true' : undefined}
      onClick={onClick}
      onKeyDown={onKeyDown}
      onPointerDown={(event) => {
        if (isDraggable) setPressed(true);
        onPointerDown?.(event);
      }}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
    >
      {expandable && <ChevronRight className={`size-3.5 shrink-0 transition-transform ${isExpanded ? 'rotate-90' : ''}`} aria-hidden />}
      {icon}
      <span className={`truncate flex-1 ${emphasis === 'bold' ? 'font-semibold' : 'font-medium'}`}>{label}</span>
      {trailing}
    </div>
  );
}
