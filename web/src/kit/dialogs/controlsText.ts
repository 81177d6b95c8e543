import i18next from 'i18next';

/** A text of the kit's "controls" namespace, for code that runs outside components. */
export function controlsText(key: string, values?: Record<string, unknown>): string {
  return i18next.t(key, { ns: 'controls', ...values });
}
