/** The French day number and abbreviated month name ("12 mars"); empty for none. */
export function formatDayMonthShort(date: Date | null | undefined): string {
  if (!date || Number.isNaN(date.getTime())) return '';
  return date.toLocaleDateString('fr-FR', { day: 'numeric', month: 'short' });
}
