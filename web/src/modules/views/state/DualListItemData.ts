/** An item of a dual-list editor: its key is unique in the editor. */
export interface DualListItemData {
  key: string;
  label: string;
}
