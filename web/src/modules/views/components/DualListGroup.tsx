// A collapsible group of available items, with its name and item count.
import { ChevronDown, ChevronRight } from 'lucide-react';
import type { ReactNode } from 'react';

export interface DualListGroupProps {
  name: string;
  count: number;
  isExpanded: boolean;
  onToggle: () => void;
  children?: ReactNode;
}

export function DualListGroup({ name, count, isExpanded, onToggle, children }: DualListGroupProps) {
  return (
    <div data-group={name}>
      <button type="button" className="flex w-full items-center gap-1 py-1 text-left text-xs font-semibold" aria-expanded={isExpanded} onClick={onToggle}>
        {isExpanded ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
        <span className="truncate">{name}</span>
        <span className="text-base-content/60">({count})</span>
      </button>
      {isExpanded && <div className="flex flex-col gap-1 pl-4">{children}</div>}
    </div>
  );
}
