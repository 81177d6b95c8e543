import { formatReportDate } from '../../utils/formatReportDate';

export interface ReportHeaderProps {
  agencyName: string;
  title: string;
  subtitle?: string;
  printedDate: Date | string;
}

/** A report's head: agency, title and subtitle on the left, the printing date on the right. */
export function ReportHeader({ agencyName, title, subtitle, printedDate }: ReportHeaderProps) {
  return (
    <div className="block-header report-header">
      <div className="report-header-left">
        <div className="agency-name">{agencyName}</div>
        <div className="title">{title}</div>
        {subtitle ? <div className="subtitle">{subtitle}</div> : null}
      </div>
      <div className="report-header-right">
        {'Imprimé le '}
        <b>{formatReportDate(printedDate)}</b>
      </div>
    </div>
  );
}
