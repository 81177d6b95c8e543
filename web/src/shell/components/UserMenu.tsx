// The main window's user button at the left of the tab bar: who is signed in, the theme and
// language panels, clearing the cache, the customer switch for support roles, and signing out.
import { Languages, LogOut, Palette, RefreshCw, WifiOff } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useEscapeToClose } from '../../kit/popup/useEscapeToClose';
import { requestLogout } from '../../modules/realtime/state/requestLogout';
import { useConnectionStatus } from '../../modules/realtime/state/useConnectionStatus';
import { useSessionRecovery } from '../../modules/session/state/useSessionRecovery';
import { CustomerSwitcher } from '../../modules/session/components/CustomerSwitcher';
import { useAuthStore } from '../../modules/session/state/useAuthStore';
import { confirmClearCache } from '../utils/confirmClearCache';
import { MenuButton } from './MenuButton';
import { lazyPart } from '../../utils/lazyPart';
import { formatInterfaceDate } from '../../kit/dates/formatInterfaceDate';

// The side panels come when first opened: the workspace's first load does not carry them.
const AppearancePanel = lazyPart(async () => (await import('../../modules/theme/components/AppearancePanel')).AppearancePanel, { name: 'AppearancePanel' });
const LanguagePanel = lazyPart(async () => (await import('../../modules/i18n/components/LanguagePanel')).LanguagePanel, { name: 'LanguagePanel' });

type SidePanel = 'none' | 'theme' | 'language';

export function UserMenu() {
  const { t, i18n } = useTranslation('tabs');
  const user = useAuthStore((s) => s.user);
  const token = useAuthStore((s) => s.token);
  const offline = useConnectionStatus((s) => s.offline);
  const expired = useSessionRecovery((s) => s.open);
  const [open, setOpen] = useState(false);
  const [panel, setPanel] = useState<SidePanel>('none');
  // Once opened, the appearance panel stays mounted (hidden) and keeps its state.
  const themeOpened = useRef(false);
  if (panel === 'theme') themeOpened.current = true;
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const away = (e: MouseEvent) => {
      if (!root.current?.contains(e.target as Node)) {
        setOpen(false);
        setPanel('none');
      }
    };
    document.addEventListener('mousedown', away);
    return () => document.removeEventListener('mousedown', away);
  }, []);
  useEscapeToClose(open, () => {
    // The focus on one of the menu's buttons goes back to the user button, not to the page.
    if (root.current?.contains(document.activeElement)) root.current.querySelector<HTMLElement>('[data-testid="user-menu"]')?.focus();
    setOpen(false);
    setPanel('none');
  });
  const name = user?.username || t('userMenu.defaultUser');
  const initial = (user?.username?.[0] ?? 'U').toUpperCase();
  const toggle = (next: SidePanel) => setPanel((p) => (p === next ? 'none' : next));
  const lastLogin = user?.lastLogin ? new Date(user.lastLogin) : null;
  return (
    <div ref={root} className="relative flex shrink-0 items-center gap-1" data-testid="user-menu-root">
      <button
        type="button"
        className="btn btn-primary btn-sm btn-square h-8 w-8 text-sm font-bold"
        title={t('userMenu.profileOf', { name })}
        aria-label={t('userMenu.profileOf', { name })}
        onClick={() => {
          setOpen((v) => !v);
          setPanel('none');
        }}
        data-testid="user-menu"
      >
        {initial}
      </button>
      {offline && (
        <span
          className="badge badge-ghost badge-sm gap-1 whitespace-nowrap text-base-content/70"
          title={t('connection.offlineHint')}
          role="status"
          data-testid="offline-indicator"
        >
          <WifiOff size={12} aria-hidden="true" />
          {t('connection.offline')}
        </span>
      )}
      {/* The appearance panel is mounted hidden with the menu: it checks the stored theme at once. */}
      <div className={open ? '' : 'hidden'}>
        <div className="absolute left-0 top-full z-[800] mt-1 w-64 rounded-box border border-base-300 bg-base-100 p-2 shadow-xl" data-testid="user-menu-panel">
          <div className="flex items-center gap-3 border-b border-base-300 p-2">
            <span className="flex h-12 w-12 shrink-0 items-center justify-center rounded-full bg-primary text-lg font-bold text-primary-content">{initial}</span>
            <div className="min-w-0">
              <div className="text-xs text-base-content/60">{t('userMenu.signedInAs')}</div>
              <div className="truncate font-semibold" data-testid="session-user">
                {name}
              </div>
              <div className="truncate text-xs text-base-content/60" data-testid="session-customer">
                {user?.customerName || '—'}
              </div>
              {user?.role && (
                <span className="badge badge-outline badge-sm mt-1" data-testid="session-role">
                  {t(`userMenu.roles.${user.role}`)}
                </span>
              )}
            </div>
          </div>
          <div className="py-1">
            <MenuButton label={t('userMenu.theme')} icon={<Palette size={16} />} active={panel === 'theme'} onClick={() => toggle('theme')} testId="menu-theme" />
            <MenuButton label={t('userMenu.language')} icon={<Languages size={16} />} active={panel === 'language'} onClick={() => toggle('language')} testId="menu-language" />
            <MenuButton
              label={t('userMenu.clearCache')}
              icon={<RefreshCw size={16} />}
              onClick={() => {
                setOpen(false);
                void confirmClearCache('messageMenu');
              }}
              testId="menu-clear-cache"
            />
            {(user?.role === 'superadmin' || user?.role === 'support') && token && (
              <ul className="menu p-0">
                <CustomerSwitcher token={token} />
              </ul>
            )}
          </div>
          <div className="flex items-center gap-2 border-t border-base-300 px-3 py-2 text-xs">
            <span className={`h-2 w-2 rounded-full ${expired ? 'bg-warning' : offline ? 'bg-base-content/40' : 'animate-pulse bg-success'}`} />
            <span className="text-base-content/60">{t('userMenu.status')}</span>
            <span className="font-medium" data-testid="session-status">
              {expired ? t('userMenu.sessionExpired') : offline ? t('userMenu.offline') : t('userMenu.online')}
            </span>
          </div>
          {lastLogin && !Number.isNaN(lastLogin.getTime()) && (
            <div className="px-3 pb-2 text-xs text-base-content/60">
              {t('userMenu.lastLogin')} : {formatInterfaceDate(lastLogin, i18n.language)}
            </div>
          )}
          <MenuButton label={t('userMenu.logout')} icon={<LogOut size={16} />} tone="error" onClick={() => void requestLogout()} testId="logout" />
        </div>
        {themeOpened.current && (
          <div className={`absolute left-[16.5rem] top-full z-[800] mt-1 ${panel === 'theme' ? '' : 'hidden'}`}>
            <AppearancePanel />
          </div>
        )}
        {panel === 'language' && (
          <div className="absolute left-[16.5rem] top-full z-[800] mt-1">
            <LanguagePanel />
          </div>
        )}
      </div>
    </div>
  );
}
