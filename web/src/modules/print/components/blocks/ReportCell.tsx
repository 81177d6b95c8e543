import type { ReportCellValue } from '../../utils/ReportCellValue';

/** A report cell's value: a text as is, or one "label : value" line per pair. */
export function ReportCell({ value }: { value: ReportCellValue }) {
  if (value === null || value === undefined) return null;
  if (typeof value === 'string') return <>{value}</>;
  return (
    <>
      {value.map((pair, i) => (
        <div key={i} className="report-kv">
          {pair.label ? (
            <>
              <span className="report-kv-label">{pair.label}</span>
              {' : '}
            </>
          ) : null}
          <span className="report-kv-value">{pair.value}</span>
        </div>
      ))}
    </>
  );
}
