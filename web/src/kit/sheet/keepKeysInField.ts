import { isSaveShortcut } from './isSaveShortcut';

/**
 * The rule of the field groups whose keys must not reach the sheet, table or list around them
 * (a country list's arrows, a suggestion's Enter): every key stays inside, except the sheet's
 * save shortcut, which saves from whatever field has the focus.
 */
export function keepKeysInField(event: { key: string; ctrlKey: boolean; metaKey: boolean; stopPropagation: () => void }): void {
  if (!isSaveShortcut(event)) event.stopPropagation();
}
