/** A column of a generic report table. */
export interface ReportColumn {
  key: string;
  label: string;
  align?: 'right' | 'center';
  /** A fixed width in millimetres. */
  widthMm?: number;
}
