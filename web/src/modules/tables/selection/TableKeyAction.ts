/** What a key press asks of a table, by the names of its key bindings. */
export type TableKeyAction =
  | { name: 'TOGGLE_MODE' }
  | { name: 'APPLY_EDIT_TAB'; backwards: boolean }
  | { name: 'SAVE' }
  | { name: 'ADD' }
  | { name: 'ADD_MANY'; count: number }
  | { name: 'CLEAR_SELECTION' }
  | { name: 'DELETE' }
  | { name: 'OPEN_SELECTED' }
  | { name: 'APPLY_EDIT'; backwards: boolean }
  | { name: 'CANCEL_EDIT' }
  | { name: 'COPY' };
