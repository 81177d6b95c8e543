import i18next from 'i18next';

/** A text of the configuration transfer tool (namespace "toolsPage"), for code outside components. */
export function transferText(key: string, values?: Record<string, unknown>): string {
  return i18next.t(`tools.userConfigTransfer.${key}`, { ns: 'toolsPage', ...values });
}
