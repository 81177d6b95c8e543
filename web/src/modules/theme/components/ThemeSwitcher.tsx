// The sign-in page's theme button: opens the theme menu below it.
import { Sun } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AppearancePanel } from './AppearancePanel';

export function ThemeSwitcher() {
  const { t } = useTranslation('tabs');
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const away = (e: MouseEvent) => !root.current?.contains(e.target as Node) && setOpen(false);
    document.addEventListener('mousedown', away);
    return () => document.removeEventListener('mousedown', away);
  }, []);
  return (
    <div ref={root} className="relative">
      <button type="button" className="btn btn-circle btn-ghost relative" title={t('appearance.switcher')} onClick={() => setOpen((v) => !v)} data-testid="theme-switcher">
        <Sun size={18} />
        <span className="absolute bottom-1.5 right-1.5 h-2 w-2 rounded-full bg-gradient-to-br from-primary to-secondary" />
      </button>
      {/* Mounted hidden too: it checks the stored theme as soon as the page shows. */}
      <div className={`absolute right-0 top-full z-50 mt-2 ${open ? '' : 'hidden'}`}>
        <AppearancePanel />
      </div>
    </div>
  );
}
