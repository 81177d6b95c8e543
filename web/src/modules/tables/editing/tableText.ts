import i18next from 'i18next';
import { BoundedMap } from '../../../utils/boundedMap';

// The toolbar, the header and the pager ask for the same few texts at every render of a table
// (several renders while a list opens), and i18next resolves each one again: namespaces,
// fallbacks, interpolation. The answers are kept by key and options until the language or the
// loaded texts change; options other than texts, numbers and booleans are never kept.
const kept = new BoundedMap<string, string>(2048);
let watching = false;

function forget(): void {
  kept.clear();
}

function watch(): void {
  watching = true;
  i18next.on('initialized', forget);
  i18next.on('languageChanged', forget);
  i18next.on('loaded', forget);
  i18next.store.on('added', forget);
  i18next.store.on('removed', forget);
}

function keyOf(key: string, options: Record<string, unknown> | undefined): string | null {
  if (options === undefined) return key;
  let id = key;
  for (const name in options) {
    const value = options[name];
    const kind = typeof value;
    if (kind !== 'string' && kind !== 'number' && kind !== 'boolean') return null;
    id += `\u0000${name}\u0001${kind}\u0001${String(value)}`;
  }
  return id;
}

/** A text of the table's "genericTable" namespace in the interface language. */
export function tableText(key: string, options?: Record<string, unknown>): string {
  const id = i18next.isInitialized && i18next.store ? keyOf(key, options) : null;
  if (id === null) return i18next.t(key, { ns: 'genericTable', ...options }) as string;
  if (!watching) watch();
  const known = kept.get(id);
  if (known !== undefined) return known;
  const text = i18next.t(key, { ns: 'genericTable', ...options }) as string;
  kept.set(id, text);
  return text;
}
