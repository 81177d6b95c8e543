// A day header of the two-week view: the short weekday with a capital, then day and month on
// two digits each ("Lun 01/02").
export function dayHeaderText(date: Date, locale: string): string {
  const weekday = new Intl.DateTimeFormat(locale, { weekday: 'short' }).format(date).replace(/\.$/, '');
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${weekday.charAt(0).toUpperCase()}${weekday.slice(1)} ${pad(date.getDate())}/${pad(date.getMonth() + 1)}`;
}
