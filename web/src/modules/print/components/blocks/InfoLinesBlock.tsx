import type { HTMLAttributes } from 'react';

export interface InfoLinesBlockProps extends HTMLAttributes<HTMLDivElement> {
  lines: { kind: string; text: string }[];
}

const KIND_CLASS: Record<string, string> = { title: 'info-title', subtitle: 'info-subtitle', muted: 'info-muted' };

/** Lines of text in a few styles. */
export function InfoLinesBlock({ lines, ...rest }: InfoLinesBlockProps) {
  return (
    <div {...rest} className="block-info-lines">
      {lines.map((line, i) => (
        <div key={i} className={KIND_CLASS[line.kind] ?? 'info-text'}>
          {line.text}
        </div>
      ))}
    </div>
  );
}
