import type { HTMLAttributes, ReactNode } from 'react';

export interface KeyValueBlockProps extends HTMLAttributes<HTMLTableElement> {
  pairs: { label: ReactNode; value: ReactNode }[];
  labelWidth?: string;
}

/** A table of labels and their values. */
export function KeyValueBlock({ pairs, labelWidth = '30%', ...rest }: KeyValueBlockProps) {
  return (
    <table {...rest} className="block-kv">
      <tbody>
        {pairs.map((pair, i) => (
          <tr key={i}>
            <td className="kv-label" style={{ width: labelWidth }}>
              {pair.label}
            </td>
            <td className="kv-value">{pair.value}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
