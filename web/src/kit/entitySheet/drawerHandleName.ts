const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);

/**
 * The name a document's lines handle shows: its own name, else its number once it has one (a
 * saved, numbered document is no longer new), else the new document's text.
 */
export function drawerHandleName(name: unknown, number: unknown, newText: string): string {
  return textOf(name) ?? textOf(number) ?? newText;
}
