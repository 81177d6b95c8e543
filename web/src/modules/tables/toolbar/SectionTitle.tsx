import type { ReactNode } from 'react';

/** The title at the left of a sub-table's banner. */
export function SectionTitle({ title, icon }: { title?: string; icon?: ReactNode }) {
  if (!title) return null;
  return (
    <div className="flex w-40 shrink-0 items-center gap-1.5 overflow-hidden" data-section-title="">
      {icon && <span className="shrink-0 text-base-content/60">{icon}</span>}
      <span className="truncate text-sm font-semibold">{title}</span>
    </div>
  );
}
