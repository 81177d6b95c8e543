/** What a table (or the planning screen) does for the keys of its key map. */
export interface TableKeyboardHandlers {
  onToggleMode: () => void;
  onClearSelection: () => void;
  onApplyEdit: () => void;
  onApplyEditUp: () => void;
  onApplyEditRight: () => void;
  onApplyEditLeft: () => void;
  onCancelEdit: () => void;
  onSave?: () => void;
  onDelete?: () => void;
  onAdd?: () => void;
  onAddMany?: (count: number) => void;
  onOpenSelected?: () => void;
  onCopy?: () => void;
}
