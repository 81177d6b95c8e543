// The language menu: the three languages, the current one marked. A choice is stored, applied
// here and told to the other windows.
import i18next from 'i18next';
import { Check } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { postSyncMessage } from '../../theme/utils/windowSyncChannel';
import { describeLanguage, LANGUAGE_DESCRIPTORS, LANGUAGE_STORAGE_KEY } from '../../../kit/texts/languages';
import { LanguageFlag } from './LanguageFlag';

function markedLanguage(): string {
  let stored: string | null = null;
  try {
    stored = localStorage.getItem(LANGUAGE_STORAGE_KEY);
  } catch {
    stored = null;
  }
  return stored || i18next.language || 'fr';
}

export function LanguagePanel({ className = '' }: { className?: string }) {
  const { t, i18n } = useTranslation('tabs');
  const [current, setCurrent] = useState(markedLanguage);
  useEffect(() => {
    const follow = () => setCurrent(markedLanguage());
    i18n.on('languageChanged', follow);
    return () => i18n.off('languageChanged', follow);
  }, [i18n]);
  const choose = async (code: string) => {
    setCurrent(code);
    try {
      await i18n.changeLanguage(code);
      postSyncMessage({ type: 'language-sync', payload: { language: code } });
    } catch (error) {
      console.error('Erreur lors du changement de langue:', error);
    }
  };
  const active = describeLanguage(current);
  const line = (d: { region: string; speakers: string }) => t('languagePanel.speakers', { region: d.region, speakers: d.speakers });
  return (
    <div className={`w-80 rounded-box border border-base-300 bg-base-100 shadow-xl ${className}`} data-testid="language-panel">
      <div className="flex items-start justify-between border-b border-base-300 p-3">
        <div>
          <div className="font-semibold">{t('languagePanel.title')}</div>
          <div className="text-xs text-base-content/60">{t('languagePanel.subtitle')}</div>
        </div>
        <span className="badge badge-primary badge-sm">{LANGUAGE_DESCRIPTORS.length}</span>
      </div>
      <div className="m-3 flex items-center gap-3 rounded-box bg-base-200 p-2">
        <LanguageFlag code={active.code} className="h-8 w-8" />
        <div>
          <div className="text-sm font-semibold">{active.nativeName}</div>
          <div className="text-xs text-base-content/60">{t('languagePanel.current')}</div>
          <div className="text-xs text-base-content/60">{line(active)}</div>
        </div>
      </div>
      <ul className="space-y-1 px-3">
        {LANGUAGE_DESCRIPTORS.map((d) => (
          <li key={d.code}>
            <button
              type="button"
              disabled={d.code === current}
              className={`flex w-full items-center gap-3 rounded-box border p-2 text-left hover:bg-base-200 disabled:cursor-default ${d.code === current ? 'border-primary' : 'border-transparent'}`}
              onClick={() => void choose(d.code)}
              data-language-choice={d.code}
            >
              <LanguageFlag code={d.code} className="h-6 w-6" />
              <span className="flex-1">
                <span className="block text-sm font-medium">{d.nativeName}</span>
                <span className="block text-xs text-base-content/60">
                  {d.englishName} · {line(d)}
                </span>
              </span>
              {d.code === current && <Check size={14} className="text-primary" />}
            </button>
          </li>
        ))}
      </ul>
      <div className="mt-3 border-t border-base-300 p-2 text-center text-xs text-base-content/60">{t('languagePanel.saved')}</div>
    </div>
  );
}
