export type { ReportColumn } from '../../../core/types/services';
