import i18next from 'i18next';

/** The text of a lock reason key in the "access" namespace; undefined when the key has none. */
export function translateAccessReason(reasonKey: string | undefined): string | undefined {
  if (!reasonKey) return undefined;
  const text = i18next.t(reasonKey, { ns: 'access', defaultValue: '' });
  return text ? text : undefined;
}
