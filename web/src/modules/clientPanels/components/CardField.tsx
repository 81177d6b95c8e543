import type { ReactNode } from 'react';

/** A muted caption and its value; dates, times and amounts in monospace. */
export function CardField({ label, value, mono = false }: { label: string; value: ReactNode; mono?: boolean }) {
  return (
    <span>
      <span className="text-base-content/60">{label}</span> <span className={mono ? 'font-mono' : ''}>{value}</span>
    </span>
  );
}

/** Card fields separated by " · ". */
export function CardFields({ children }: { children: ReactNode[] }) {
  const shown = children.filter((c) => c !== null && c !== undefined && c !== false);
  return (
    <div className="flex flex-wrap items-baseline gap-x-0 text-xs">
      {shown.map((c, i) => (
        <span key={i}>
          {i > 0 && ' · '}
          {c}
        </span>
      ))}
    </div>
  );
}
