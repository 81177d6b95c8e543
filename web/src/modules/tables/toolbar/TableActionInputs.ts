import type { TableExtraAction as ExtraAction } from '../components/GenericTableProps';
import type { TableAction } from './TableAction';

/** What a banner hands its action strip; each callback present makes its action appear. */
export interface TableActionInputs {
  onRefresh?: () => void;
  isRefreshing?: boolean;
  onCopy?: () => void;
  /** "Copier la ligne" in the toolbar, "Copier (Ctrl+C)" in the cell-edit bar. */
  copyTitle?: string;
  isCopyDisabled?: boolean;
  onPreview?: () => void;
  isPreviewDisabled?: boolean;
  extraActions?: readonly ExtraAction[];
  /** Built by the cell-edit bar from the edited column's banner buttons. */
  columnActions?: readonly TableAction[];
  onAdd?: () => void;
  onSave?: () => void;
  crossedOutCount?: number;
  onRevertAll?: () => void;
  onCrossOutSelected?: () => void;
  isCrossOutDisabled?: boolean;
  crossOutDisabledReason?: string;
  selectedRowCount?: number;
}
