import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { CustomerSwitcher } from '../modules/session/components/CustomerSwitcher';
import { Logo } from '../modules/session/components/Logo';
import { useAuthStore } from '../modules/session/state/useAuthStore';
import { LoginPage } from './LoginPage';
import { PlaceholderScreen } from './PlaceholderScreen';

let started = false;

/** Restores the stored session once per page, then makes the one automatic sign-in attempt. */
async function startSession(): Promise<void> {
  if (started) return;
  started = true;
  const store = useAuthStore.getState();
  await store.loadStoredAuth();
  if (!useAuthStore.getState().isAuthenticated) await useAuthStore.getState().autoLogin();
}

function SignedInBar() {
  const { t } = useTranslation('sidebar');
  const user = useAuthStore((s) => s.user);
  const token = useAuthStore((s) => s.token);
  if (!user) return null;
  const mayChangeCustomer = user.role === 'superadmin' || user.role === 'support';
  return (
    <header className="navbar bg-base-100 shadow-sm gap-2 px-4">
      <Logo size={28} />
      <span className="flex-1" />
      <div className="dropdown dropdown-end">
        <div tabIndex={0} role="button" className="btn btn-ghost" data-testid="user-menu">
          <span data-testid="session-user">{user.username}</span>
          <span className="badge badge-outline" data-testid="session-customer">{user.customerName}</span>
        </div>
        <ul tabIndex={0} className="dropdown-content menu bg-base-100 rounded-box shadow w-60 z-20">
          {mayChangeCustomer && token && <CustomerSwitcher token={token} />}
          <li>
            <button type="button" onClick={() => void useAuthStore.getState().logout()} data-testid="logout">
              {t('logout')}
            </button>
          </li>
        </ul>
      </div>
    </header>
  );
}

/** The main window's content by the state of the session. */
export function SessionGate() {
  const isInitializing = useAuthStore((s) => s.isInitializing);
  const isAuthenticated = useAuthStore((s) => s.isAuthenticated);
  useEffect(() => {
    void startSession();
  }, []);
  if (isInitializing)
    return (
      <main className="min-h-screen flex items-center justify-center">
        <span className="loading loading-spinner loading-lg" aria-hidden="true" />
      </main>
    );
  if (!isAuthenticated) return <LoginPage />;
  return (
    <>
      <SignedInBar />
      <PlaceholderScreen />
    </>
  );
}
