import i18next from 'i18next';

/** A text of the table's "genericTable" namespace in the interface language. */
export function tableText(key: string, options?: Record<string, unknown>): string {
  return i18next.t(key, { ns: 'genericTable', ...options }) as string;
}
