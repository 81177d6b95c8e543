import { formatMoney } from '../../../utils/formatMoney';
import { formatMinutesHhmm } from '../../print/utils/formatMinutesHhmm';
import { formatReportAmount } from '../../print/utils/formatReportAmount';
import { formatReportDate } from '../../print/utils/formatReportDate';
import { formatReportPercent } from '../../print/utils/formatReportPercent';
import { formatReportRate } from '../../print/utils/formatReportRate';
import type { ReportCellValue } from '../../print/utils/ReportCellValue';
import type { ReportCellData } from './ReportDocument';

function formatValue(cell: ReportCellData): string {
  if ('p' in cell && cell.p !== undefined) return `${cell.p}${formatValue({ t: cell.t, v: cell.v })}`;
  switch (cell.t) {
    case 'money': return formatMoney(cell.v);
    case 'quantity': return formatReportAmount(cell.v);
    case 'rate': return formatReportRate(cell.v);
    case 'vat': return formatReportPercent(cell.v);
    case 'minutes': return formatMinutesHhmm(cell.v);
    case 'date': return formatReportDate(cell.v);
    case 'text': return cell.v;
    case 'entries': return cell.v.map((e) => formatValue(e.value)).join(' ');
  }
}

/** A typed cell as the report prints it: amounts in euros, dates day/month/year, minutes HH:MM. */
export function formatReportCell(cell: ReportCellData | undefined): ReportCellValue {
  if (!cell) return undefined;
  if (cell.t === 'entries') return cell.v.map((e) => (e.label === undefined ? { value: formatValue(e.value) } : { label: e.label, value: formatValue(e.value) }));
  return formatValue(cell);
}
