import i18next from 'i18next';

/** A report's or document's name in the interface language; the catalogue's French name where the tables have none. */
export function reportLabel(id: string, label: string): string {
  return i18next.t(`livePreview:reports.${id}`, { defaultValue: label });
}
