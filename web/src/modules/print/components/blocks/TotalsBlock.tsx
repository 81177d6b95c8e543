import type { HTMLAttributes } from 'react';

export interface TotalsBlockProps extends HTMLAttributes<HTMLDivElement> {
  rows: { label: string; value: string; emphasized?: boolean }[];
}

/** A document's totals, the emphasized row on the primary colour. */
export function TotalsBlock({ rows, ...rest }: TotalsBlockProps) {
  return (
    <div {...rest} className="block-totals">
      <table className="totals">
        <tbody>
          {rows.map((r, i) => (
            <tr key={i} className={r.emphasized ? 'total' : undefined}>
              <td className="totals-label">{r.label}</td>
              <td className="totals-value">{r.value}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
