// A language's flag as a bundled image, so it shows the same on machines without emoji flags.
import es from 'circle-flags/flags/es.svg';
import fr from 'circle-flags/flags/fr.svg';
import gb from 'circle-flags/flags/gb.svg';
import { describeLanguage } from '../../../kit/texts/languages';

const FLAGS: Readonly<Record<string, string>> = { fr, en: gb, es };

export function LanguageFlag({ code, className = 'h-5 w-5' }: { code: string; className?: string }) {
  const src = FLAGS[code];
  if (!src) return <span className={className}>{describeLanguage(code).flag}</span>;
  return <img src={src} alt={describeLanguage(code).flag} className={`inline-block rounded-full ${className}`} />;
}
