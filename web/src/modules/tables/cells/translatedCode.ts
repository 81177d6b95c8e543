import i18next from 'i18next';

/** The text of `<namespace>:<prefix>.<code>` when the tables have it, else the code as it is. */
export function translatedCode(namespace: string, prefix: string, code: string): string {
  const key = `${namespace}:${prefix}.${code}`;
  return i18next.exists(key) ? i18next.t(key) : code;
}
