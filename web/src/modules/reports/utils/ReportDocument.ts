export type { ReportCellData, ReportDocumentData, ReportItemData, ReportTableRowData } from '../../../core/types/services';
