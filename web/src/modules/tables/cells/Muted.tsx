import type { ReactNode } from 'react';

/** Text in the base colour, faded as far as a readable contrast allows. */
export function Muted({ children, className = '' }: { children: ReactNode; className?: string }) {
  return <span className={`text-base-content/70 ${className}`.trim()}>{children}</span>;
}
