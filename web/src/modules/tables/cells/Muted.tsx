import type { ReactNode } from 'react';

/** Text in the base colour at half strength. */
export function Muted({ children, className = '' }: { children: ReactNode; className?: string }) {
  return <span className={`text-base-content/50 ${className}`.trim()}>{children}</span>;
}
