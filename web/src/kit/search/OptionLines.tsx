import type { ReactNode } from 'react';

/** The two lines of a relation option: bold first, muted second. */
export function OptionLines({ first, second }: { first: ReactNode; second?: ReactNode }) {
  return (
    <span className="flex min-w-0 flex-col leading-tight">
      <span className="truncate font-semibold">{first}</span>
      {second !== undefined && second !== '' && <span className="truncate text-xs opacity-60">{second}</span>}
    </span>
  );
}
