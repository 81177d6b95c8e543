// The interface languages and where the choice is remembered.
export const SUPPORTED_LANGUAGES = ['fr', 'en', 'es'] as const;
export type SupportedLanguage = (typeof SUPPORTED_LANGUAGES)[number];
export const DEFAULT_LANGUAGE: SupportedLanguage = 'fr';
/** Where the chosen language is remembered in browser storage. */
export const LANGUAGE_STORAGE_KEY = 'vorlane-language';

export interface LanguageDescriptor {
  code: string;
  nativeName: string;
  englishName: string;
  flag: string;
  region: string;
  speakers: string;
}

export const LANGUAGE_DESCRIPTORS: readonly LanguageDescriptor[] = [
  { code: 'fr', nativeName: 'Français', englishName: 'Français', flag: '🇫🇷', region: 'France', speakers: '280M' },
  { code: 'en', nativeName: 'English', englishName: 'English', flag: '🇬🇧', region: 'International', speakers: '1.5B' },
  { code: 'es', nativeName: 'Español', englishName: 'Español', flag: '🇪🇸', region: 'España', speakers: '500M' },
];

export function describeLanguage(code: string): LanguageDescriptor {
  return (
    LANGUAGE_DESCRIPTORS.find((d) => d.code === code) ?? { code, nativeName: code, englishName: code, flag: '🏳️', region: 'Unknown', speakers: '0' }
  );
}
