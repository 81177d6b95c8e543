import type { HTMLAttributes } from 'react';

export interface DeviceRow {
  isCurrent?: boolean;
  marque?: string;
  type?: string;
  energie?: string;
  numeroSerie?: string;
  miseEnService?: string;
  sousCompteur?: string | null;
}

export interface DevicesTableProps extends HTMLAttributes<HTMLDivElement> {
  rows: DeviceRow[];
  observations?: string;
}

/** The site's devices, the current one starred, and the observations below. */
export function DevicesTable({ rows, observations, ...rest }: DevicesTableProps) {
  return (
    <div {...rest}>
      <table className="devices-table">
        <thead>
          <tr>
            <th />
            <th>Marque</th>
            <th>Type</th>
            <th>Énergie</th>
            <th>N° série</th>
            <th>M.E.S.</th>
            <th>S.C.</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((r, i) => (
            <tr key={i} className={r.isCurrent ? 'current' : undefined}>
              <td>{r.isCurrent ? '★' : ''}</td>
              <td>{r.marque}</td>
              <td>{r.type}</td>
              <td>{r.energie}</td>
              <td>{r.numeroSerie}</td>
              <td>{r.miseEnService}</td>
              <td>{r.sousCompteur ?? ''}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {observations ? (
        <div className="observations">
          <span className="obs-label">Observations</span>
          <span className="obs-text">{observations}</span>
        </div>
      ) : null}
    </div>
  );
}
