import { Children, type ReactNode } from 'react';

interface Props {
  /** 2, 3, 4 or 6 from the large breakpoint; any other value stays at one column. Default 6. */
  columns?: number;
  /** The column span of each child from the large breakpoint (1 to 6; default 1). */
  spans?: number[];
  /** Pixels. Default 16. */
  gap?: number;
  className?: string;
  children?: ReactNode;
}

// Full class names, so the style sheet generator finds them.
const COLUMNS: Record<number, string> = { 2: 'lg:grid-cols-2', 3: 'lg:grid-cols-3', 4: 'lg:grid-cols-4', 6: 'lg:grid-cols-6' };
const SPANS: Record<number, string> = {
  1: 'lg:col-span-1',
  2: 'lg:col-span-2',
  3: 'lg:col-span-3',
  4: 'lg:col-span-4',
  5: 'lg:col-span-5',
  6: 'lg:col-span-6',
};

/** One column below the large breakpoint, a fixed column count from it. */
export function SectionGrid({ columns = 6, spans = [], gap = 16, className = '', children }: Props) {
  return (
    <div className={`grid grid-cols-1 ${COLUMNS[columns] ?? ''} ${className}`} style={{ gap }}>
      {Children.toArray(children).map((child, i) => (
        <div key={i} className={`min-w-0 ${SPANS[spans[i] ?? 1] ?? SPANS[1]}`}>
          {child}
        </div>
      ))}
    </div>
  );
}
