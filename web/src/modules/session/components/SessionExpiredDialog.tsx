// The sign-in over the workspace once the server has refused the session: the user's name
// (not to be changed), the password, then the authenticator's code when the account has one;
// or signing out, as from the menu.
import { type FormEvent, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useModalFocus } from '../../../kit/dialogs/useModalFocus';
import { requestLogout } from '../../realtime/state/requestLogout';
import { useAuthStore } from '../state/useAuthStore';
import { giveUpSession, submitRecoveryCode, submitRecoveryPassword, useSessionRecovery } from '../state/useSessionRecovery';
import { LockIcon } from './icons';
import { TwoFactorCodeInput } from './TwoFactorCodeInput';

export function SessionExpiredDialog() {
  const { t } = useTranslation('tabs');
  const { step, isLoading, error, errorType } = useSessionRecovery();
  const user = useAuthStore((s) => s.user);
  const [password, setPassword] = useState('');
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (password !== '' && !isLoading) void submitRecoveryPassword(password);
  };
  return (
    <>
      <div className="absolute inset-0 bg-black/40" />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby="session-expired-title"
        tabIndex={-1}
        className="relative w-[24rem] max-w-[92vw] rounded-lg bg-base-100 p-6 shadow-2xl"
        data-testid="session-expired"
      >
        <div className="flex items-center gap-3">
          <span className="rounded-full bg-warning/15 p-3 text-warning">
            <LockIcon width={24} height={24} />
          </span>
          <h3 id="session-expired-title" className="text-lg font-bold">
            {t('sessionExpired.title')}
          </h3>
        </div>
        <p className="mt-3 text-sm text-base-content/80">{step === 'code' ? t('sessionExpired.code') : t('sessionExpired.message')}</p>
        {step === 'password' ? (
          <form className="mt-4 flex flex-col gap-3" onSubmit={submit}>
            <label className="form-control">
              <span className="label-text mb-1 text-xs">{t('sessionExpired.user')}</span>
              <input className="input input-bordered input-sm" value={user?.username ?? ''} readOnly data-testid="session-expired-user" />
            </label>
            <label className="form-control">
              <span className="label-text mb-1 text-xs">{t('sessionExpired.password')}</span>
              <input
                type="password"
                className="input input-bordered input-sm"
                autoComplete="current-password"
                autoFocus
                value={password}
                onChange={(e) => setPassword(e.target.value)}
                data-testid="session-expired-password"
              />
            </label>
            {error && (
              <div role="alert" className="alert alert-error py-2 text-sm" data-testid="session-expired-error">
                {error}
              </div>
            )}
            <div className="mt-1 flex justify-end gap-2">
              <button type="button" className="btn btn-ghost btn-sm" onClick={() => void giveUpSession(requestLogout)}>
                {t('sessionExpired.signOut')}
              </button>
              <button type="submit" className="btn btn-primary btn-sm" disabled={password === '' || isLoading}>
                {isLoading && <span className="loading loading-spinner loading-xs" />}
                {t('sessionExpired.submit')}
              </button>
            </div>
          </form>
        ) : (
          <div className="mt-4 flex flex-col items-center gap-3" data-testid="session-expired-code">
            <TwoFactorCodeInput onSubmit={(code) => void submitRecoveryCode(code)} loading={isLoading} error={error} errorType={errorType} />
            <button type="button" className="btn btn-ghost btn-sm self-end" onClick={() => void giveUpSession(requestLogout)}>
              {t('sessionExpired.signOut')}
            </button>
          </div>
        )}
      </div>
    </>
  );
}
