import type { ReactNode } from 'react';

export type DashboardCardVariant = 'default' | 'hero-violet' | 'hero-pink';

const VARIANT_CLASSES: Record<DashboardCardVariant, string> = {
  default: 'border border-base-300 bg-base-100 text-base-content shadow-sm',
  'hero-violet': 'bg-linear-to-br from-violet-600 to-purple-800 text-white shadow-sm',
  'hero-pink': 'bg-linear-to-br from-pink-500 to-rose-700 text-white shadow-sm',
};

/** The frame of an indicator tile: its title line (with an optional badge or figure) and its body. */
export function DashboardCard({
  title,
  aside,
  variant = 'default',
  children,
  tileId,
}: {
  title: string;
  aside?: ReactNode;
  variant?: DashboardCardVariant;
  children: ReactNode;
  tileId: string;
}) {
  return (
    <div
      className={`flex h-full w-full flex-col overflow-hidden rounded-2xl px-3 py-2 ${VARIANT_CLASSES[variant]}`}
      data-testid={`tile-${tileId}`}
    >
      <div className="flex min-w-0 items-start justify-between gap-2">
        <span className={`truncate text-xs font-medium ${variant === 'default' ? 'text-base-content/70' : 'text-white/85'}`} title={title}>
          {title}
        </span>
        {aside}
      </div>
      <div className="flex min-h-0 flex-1 flex-col">{children}</div>
    </div>
  );
}
