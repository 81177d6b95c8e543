// The theme menu: the twelve themes, the corner style and the interface font. Mounting it
// applies the stored appearance and replaces a stored theme that is not one of the twelve.
import { Check } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { type Appearance, readAppearance } from '../utils/appearance';
import { chooseAppearance, chooseTheme, ensureStoredTheme } from '../utils/themeChoice';
import { FONT_OPTIONS, THEMES } from '../utils/themes';
import { ThemeSwatch } from './ThemeSwatch';

export function AppearancePanel({ className = '' }: { className?: string }) {
  const { t } = useTranslation('tabs');
  const [theme, setTheme] = useState<string>(() => (typeof document === 'undefined' ? 'vorlane-light' : document.documentElement.getAttribute('data-theme') ?? 'vorlane-light'));
  const [appearance, setAppearance] = useState<Appearance>(readAppearance);
  useEffect(() => {
    setTheme(ensureStoredTheme());
    const observer = new MutationObserver(() => {
      const current = document.documentElement.getAttribute('data-theme');
      if (current) setTheme(current);
      setAppearance(readAppearance());
    });
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme', 'data-radius', 'data-font'] });
    return () => observer.disconnect();
  }, []);
  const entry = THEMES.find((x) => x.name === theme) ?? THEMES[0]!;
  const change = (next: Appearance) => {
    setAppearance(next);
    chooseAppearance(next);
  };
  return (
    <div className={`w-80 rounded-box border border-base-300 bg-base-100 shadow-xl ${className}`} data-testid="appearance-panel">
      <div className="flex items-start justify-between border-b border-base-300 p-3">
        <div>
          <div className="font-semibold">{t('appearance.title')}</div>
          <div className="text-xs text-base-content/60">{t('appearance.subtitle')}</div>
        </div>
        <span className="badge badge-primary badge-sm">{THEMES.length}</span>
      </div>
      <div className="m-3 flex items-center gap-3 rounded-box bg-base-200 p-2">
        <ThemeSwatch theme={entry.name} className="h-8 w-12" />
        <div>
          <div className="text-sm font-semibold">{entry.label}</div>
          <div className="text-xs text-base-content/60">{t('appearance.current')}</div>
        </div>
      </div>
      <div className="grid grid-cols-3 gap-2 px-3">
        {THEMES.map((x) => (
          <button
            key={x.name}
            type="button"
            className={`relative flex flex-col items-center gap-1 rounded-box border p-2 text-xs hover:bg-base-200 ${x.name === theme ? 'border-primary' : 'border-base-300'}`}
            title={t('appearance.themeTooltip', { label: x.label })}
            onClick={() => {
              setTheme(x.name);
              chooseTheme(x.name);
            }}
            data-theme-choice={x.name}
          >
            <ThemeSwatch theme={x.name} />
            <span className="w-full truncate text-center">{x.label}</span>
            {x.name === theme && <Check size={12} className="absolute right-1 top-1 text-primary" />}
          </button>
        ))}
      </div>
      <div className="flex items-center justify-between px-3 pt-3 text-sm">
        <span>{t('appearance.corners')}</span>
        <div className="join">
          {(['rounded', 'square'] as const).map((radius) => (
            <button
              key={radius}
              type="button"
              className={`btn join-item btn-xs ${appearance.radius === radius ? 'btn-primary' : ''}`}
              onClick={() => change({ ...appearance, radius })}
              data-radius-choice={radius}
            >
              {t(`appearance.${radius}`)}
            </button>
          ))}
        </div>
      </div>
      <div className="flex items-center justify-between gap-2 px-3 pt-2 text-sm">
        <span>{t('appearance.font')}</span>
        <select
          className="select select-bordered select-xs w-40"
          title={t('appearance.fontTooltip')}
          value={appearance.font}
          onChange={(e) => change({ ...appearance, font: e.target.value })}
          data-testid="font-choice"
        >
          {FONT_OPTIONS.map((f) => (
            <option key={f.value} value={f.value} style={{ fontFamily: f.family }}>
              {f.label || t('appearance.themeFont')}
            </option>
          ))}
        </select>
      </div>
      <div className="mt-3 border-t border-base-300 p-2 text-center text-xs text-base-content/60">{t('appearance.saved')}</div>
    </div>
  );
}
