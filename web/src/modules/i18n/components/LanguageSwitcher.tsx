// The sign-in page's language button: the current language's flag, opens the language menu.
import { Languages } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { LANGUAGE_DESCRIPTORS } from '../../../kit/texts/languages';
import { LanguageFlag } from './LanguageFlag';
import { LanguagePanel } from './LanguagePanel';

export function LanguageSwitcher() {
  const { t, i18n } = useTranslation('tabs');
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const away = (e: MouseEvent) => !root.current?.contains(e.target as Node) && setOpen(false);
    document.addEventListener('mousedown', away);
    return () => document.removeEventListener('mousedown', away);
  }, []);
  const code = (LANGUAGE_DESCRIPTORS.find((d) => d.code === i18n.language) ?? LANGUAGE_DESCRIPTORS[0]!).code;
  return (
    <div ref={root} className="relative">
      <button
        type="button"
        className="btn btn-circle btn-ghost relative"
        title={t('languagePanel.switcher')}
        aria-label={t('languagePanel.switcherLabel')}
        onClick={() => setOpen((v) => !v)}
        data-testid="language-switcher"
      >
        <Languages size={18} />
        <LanguageFlag code={code} className="absolute -bottom-0.5 -right-0.5 h-3.5 w-3.5" />
      </button>
      {open && (
        <div className="absolute right-0 top-full z-50 mt-2">
          <LanguagePanel />
        </div>
      )}
    </div>
  );
}
