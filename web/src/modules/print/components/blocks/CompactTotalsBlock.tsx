import type { HTMLAttributes } from 'react';

export interface CompactTotalsBlockProps extends HTMLAttributes<HTMLTableElement> {
  htDisplay: string;
  vatRate?: string;
  vatDisplay: string;
  ttcDisplay: string;
}

/** Excluding tax, tax and including tax, in a narrow table. */
export function CompactTotalsBlock({ htDisplay, vatRate, vatDisplay, ttcDisplay, ...rest }: CompactTotalsBlockProps) {
  return (
    <table {...rest} className="totals-compact">
      <tbody>
        <tr>
          <td className="kv-label">HT</td>
          <td className="kv-value">{htDisplay}</td>
        </tr>
        <tr>
          <td className="kv-label">{vatRate ? `TVA ${vatRate}` : 'TVA'}</td>
          <td className="kv-value">{vatDisplay}</td>
        </tr>
        <tr>
          <td className="kv-label">TTC €</td>
          <td className="kv-value">{ttcDisplay}</td>
        </tr>
      </tbody>
    </table>
  );
}
