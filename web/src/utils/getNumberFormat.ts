const formats = new Map<string, Intl.NumberFormat>();

/**
 * A number formatter for the locale and options, made once: building one costs far more than
 * using it, and amounts are formatted by the thousand in lists and reports. Throws as
 * Intl.NumberFormat does for a locale or currency the engine refuses.
 */
export function getNumberFormat(locale: string, options: Intl.NumberFormatOptions): Intl.NumberFormat {
  const key = `${locale}|${JSON.stringify(options)}`;
  let format = formats.get(key);
  if (format === undefined) {
    format = new Intl.NumberFormat(locale, options);
    formats.set(key, format);
  }
  return format;
}
