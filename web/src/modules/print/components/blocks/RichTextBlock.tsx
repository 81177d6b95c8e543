import type { HTMLAttributes } from 'react';
import { sanitizeHtml } from '../../../tables/cells/sanitizeHtml';

export interface RichTextBlockProps extends HTMLAttributes<HTMLDivElement> {
  html: string | null | undefined;
  className?: string;
}

/** Rich text, cleaned of anything but the rich-text markup. */
export function RichTextBlock({ html, className = '', ...rest }: RichTextBlockProps) {
  return (
    <div
      {...rest}
      className={`block-rich-text${className ? ` ${className}` : ''}`}
      dangerouslySetInnerHTML={{ __html: sanitizeHtml(html) }}
    />
  );
}
