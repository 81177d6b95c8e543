/** "vorlane2-config-" and the UTC date of the export time. */
export function userConfigExportFileName(exportedAt: string): string {
  return `vorlane2-config-${exportedAt.slice(0, 10)}.json`;
}
