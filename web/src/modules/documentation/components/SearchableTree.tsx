import { Search } from 'lucide-react';
import type { ReactNode } from 'react';

interface Props {
  testId: string;
  query: string;
  onQueryChange: (query: string) => void;
  placeholder: string;
  /** Nothing left to show: the no-result text instead of the rows. */
  isEmpty: boolean;
  noResult: string;
  children: ReactNode;
}

/** A documentation tree under its search box. */
export function SearchableTree({ testId, query, onQueryChange, placeholder, isEmpty, noResult, children }: Props) {
  return (
    <div className="flex flex-col gap-2" data-testid={testId}>
      <div className="px-2 pt-2">
        <label className="input input-sm flex w-full items-center gap-2">
          <Search className="size-4 shrink-0 opacity-60" aria-hidden />
          <input type="search" className="grow" placeholder={placeholder} value={query} onChange={(e) => onQueryChange(e.target.value)} data-testid="doc-search" />
        </label>
      </div>
      {isEmpty ? <p className="p-3 text-sm text-base-content/60">{noResult}</p> : <div className="flex flex-col gap-1 px-2 pb-2">{children}</div>}
    </div>
  );
}
