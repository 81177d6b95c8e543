/** What a report table cell shows: nothing, a text, or label and value lines. */
export type ReportCellValue = null | undefined | string | { label?: string; value: string }[];
