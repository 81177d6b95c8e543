import type { HTMLAttributes, ReactNode } from 'react';

export interface FrameBlockProps extends Omit<HTMLAttributes<HTMLDivElement>, 'title'> {
  title?: ReactNode;
  variant?: 'outlined' | 'filled' | 'ghost';
  className?: string;
  children?: ReactNode;
}

/** A framed box with an optional title. */
export function FrameBlock({ title, variant = 'outlined', className = '', children, ...rest }: FrameBlockProps) {
  return (
    <div {...rest} className={`block-frame frame-${variant}${className ? ` ${className}` : ''}`}>
      {title !== undefined && title !== null && title !== '' ? <div className="frame-title">{title}</div> : null}
      <div className="frame-body">{children}</div>
    </div>
  );
}
