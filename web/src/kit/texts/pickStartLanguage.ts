import { DEFAULT_LANGUAGE, SUPPORTED_LANGUAGES, type SupportedLanguage } from './languages';

const isSupported = (code: string): code is SupportedLanguage => (SUPPORTED_LANGUAGES as readonly string[]).includes(code);

/**
 * The language a window starts in, from the stored choice followed by the browser's languages:
 * an exact supported code anywhere in the list wins over a regional variant before it, then the
 * first base language that is supported, else French.
 */
export function pickStartLanguage(candidates: readonly (string | null | undefined)[]): SupportedLanguage {
  const codes = candidates.filter((c): c is string => typeof c === 'string' && c !== '');
  const exact = codes.find(isSupported);
  if (exact) return exact;
  for (const code of codes) {
    const base = code.split('-')[0]!;
    if (isSupported(base)) return base;
  }
  return DEFAULT_LANGUAGE;
}
