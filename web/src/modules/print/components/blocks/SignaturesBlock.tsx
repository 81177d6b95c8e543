import type { HTMLAttributes } from 'react';

export interface SignaturesBlockProps extends HTMLAttributes<HTMLDivElement> {
  leftLabel: string;
  rightLabel: string;
}

/** Two boxes to sign in. */
export function SignaturesBlock({ leftLabel, rightLabel, ...rest }: SignaturesBlockProps) {
  return (
    <div {...rest} className="block-signatures">
      <div className="sig">
        <span>{leftLabel}</span>
      </div>
      <div className="sig">
        <span>{rightLabel}</span>
      </div>
    </div>
  );
}
