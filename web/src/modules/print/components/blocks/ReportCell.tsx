import type { ReactNode } from 'react';
import type { ReportCellValue } from '../../utils/ReportCellValue';

// dd/mm/yyyy or dd/mm/yy, as the reports print dates; an amount in euros as they print money
// ("1 870,00 €", its spaces plain, non-breaking or narrow).
const DATE = /\d{2}\/\d{2}\/\d{2}(?:\d{2})?/g;
const WHOLE = /\d{2}\/\d{2}\/\d{2}(?:\d{2})?|-?\d{1,3}(?:[ \u00a0\u202f]\d{3})*,\d{2}[ \u00a0\u202f]€/g;

/**
 * A text with its dates and amounts kept on one line: the report tables break words anywhere so
 * that long texts stay in their columns, which cut a date of a narrow date column in two
 * ("06/02/202" above "7") and an amount of a narrow money column before its "€". A date or an
 * amount may run into its cell's padding instead.
 */
function withWholeDates(text: string): ReactNode {
  const parts: ReactNode[] = [];
  let last = 0;
  for (const match of text.matchAll(WHOLE)) {
    if (match.index > last) parts.push(text.slice(last, match.index));
    parts.push(
      <span key={match.index} className={match[0].search(DATE) === 0 ? 'report-date' : 'report-amount'}>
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
