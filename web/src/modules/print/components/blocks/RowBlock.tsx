import type { HTMLAttributes, ReactNode } from 'react';

export interface RowBlockProps extends HTMLAttributes<HTMLDivElement> {
  gap?: 'sm' | 'md' | 'lg';
  children?: ReactNode;
}

/** Blocks side by side in equal widths. */
export function RowBlock({ gap = 'md', children, ...rest }: RowBlockProps) {
  return (
    <div {...rest} className={`block-row block-row-gap-${gap}`}>
      {children}
    </div>
  );
}
