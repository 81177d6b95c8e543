import { pad2 } from './pad2';

/** The French short weekday with a capital, a space, then dd/mm ("Lun. 12/03"); empty for none. */
export function formatWeekdayDayMonth(date: Date | null | undefined): string {
  if (!date || Number.isNaN(date.getTime())) return '';
  const weekday = date.toLocaleDateString('fr-FR', { weekday: 'short' });
  return `${weekday.charAt(0).toUpperCase()}${weekday.slice(1)} ${pad2(date.getDate())}/${pad2(date.getMonth() + 1)}`;
}
