import type { HTMLAttributes } from 'react';

export interface HistoryListProps extends HTMLAttributes<HTMLTableElement> {
  rows: { date: string; technician: string; description: string }[];
}

/** Earlier interventions, one line each. */
export function HistoryList({ rows, ...rest }: HistoryListProps) {
  return (
    <table {...rest} className="history-list">
      <tbody>
        {rows.map((r, i) => (
          <tr key={i}>
            <td className="hist-date">{r.date}</td>
            <td className="hist-tech">{r.technician}</td>
            <td className="hist-desc">{r.description}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
