import type { ReactNode } from 'react';
import type { ReportCellValue } from '../../utils/ReportCellValue';

// dd/mm/yyyy or dd/mm/yy, as the reports print dates.
const DATE = /\d{2}\/\d{2}\/\d{2}(?:\d{2})?/g;

/**
 * A text with its dates kept on one line: the report tables break words anywhere so that long
 * texts stay in their columns, which cut a date of a narrow date column in two ("06/02/202" above
 * "7"). A date may run into its cell's padding instead.
 */
function withWholeDates(text: string): ReactNode {
  const parts: ReactNode[] = [];
  let last = 0;
  for (const match of text.matchAll(DATE)) {
    if (match.index > last) parts.push(text.slice(last, match.index));
    parts.push(
      <span key={match.index} className="report-date">
        {match[0]}
      </span>,
    );
    last = match.index + match[0].length;
  }
  if (parts.length === 0) return text;
  if (last < text.length) parts.push(text.slice(last));
  return <>{parts}</>;
}

/** A report cell's value: a text as is, or one "label : value" line per pair. */
export function ReportCell({ value }: { value: ReportCellValue }) {
  if (value === null || value === undefined) return null;
  if (typeof value === 'string') return <>{withWholeDates(value)}</>;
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
          <span className="report-kv-value">{withWholeDates(pair.value)}</span>
        </div>
      ))}
    </>
  );
}
