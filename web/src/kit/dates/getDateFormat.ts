const formats = new Map<string, Intl.DateTimeFormat>();

/** The day/month/year formatter of a locale (two-digit day and month, four-digit year), made once. */
export function getDateFormat(locale: string): Intl.DateTimeFormat {
  let format = formats.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { day: '2-digit', month: '2-digit', year: 'numeric' });
    formats.set(locale, format);
  }
  return format;
}
