// A day header of the two-week view: the short weekday with a capital, then day and month on
// two digits each ("Lun 01/02").
const weekdays = new Map<string, Intl.DateTimeFormat>();

export function dayHeaderText(date: Date, locale: string): string {
  // One formatter per language: the calendar asks for its headers again at each change of its events.
  let format = weekdays.get(locale);
  if (!format) weekdays.set(locale, (format = new Intl.DateTimeFormat(locale, { weekday: 'short' })));
  const weekday = format.format(date).replace(/\.$/, '');
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${weekday.charAt(0).toUpperCase()}${weekday.slice(1)} ${pad(date.getDate())}/${pad(date.getMonth() + 1)}`;
}
