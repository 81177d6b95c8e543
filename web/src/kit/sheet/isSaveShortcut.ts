/**
 * Ctrl+S (Cmd+S), the sheets' save. Lower-case "s" only: with Shift or Caps Lock the key is
 * not the shortcut.
 */
export function isSaveShortcut(event: { key: string; ctrlKey: boolean; metaKey: boolean }): boolean {
  return event.key === 's' && (event.ctrlKey || event.metaKey);
}
