import { type FormEvent, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../state/useAuthStore';
import { MailIcon } from './icons';

export function ForgotPasswordCard({ onCancel }: { onCancel(): void }) {
  const { t } = useTranslation('auth');
  const [email, setEmail] = useState(() => useAuthStore.getState().savedUsername ?? '');
  const loading = useAuthStore((s) => s.forgotPasswordLoading);
  const error = useAuthStore((s) => s.forgotPasswordError);
  const send = (e: FormEvent) => {
    e.preventDefault();
    const trimmed = email.trim();
    if (trimmed) void useAuthStore.getState().requestPasswordReset(trimmed);
  };
  return (
    // The service judges the address: a remembered user name may be no e-mail address.
    <form className="card-body gap-4" onSubmit={send} noValidate data-testid="forgot-password">
      <div className="flex flex-col items-center text-center gap-2">
        <div className="rounded-full bg-primary/10 text-primary p-4"><MailIcon width={32} height={32} /></div>
        <h2 className="card-title text-2xl">{t('forgotPassword.title')}</h2>
        <p className="text-base-content/70">{t('forgotPassword.requestDescription')}</p>
      </div>
      <label className="fieldset">
        <span className="fieldset-legend">{t('forgotPassword.emailLabel')}</span>
        <input type="email" className="input input-bordered w-full" required autoFocus value={email}
          placeholder={t('forgotPassword.emailPlaceholder')} onChange={(e) => setEmail(e.target.value)} disabled={loading}
          name="email" />
      </label>
      {error && <div role="alert" className="alert alert-error">{error}</div>}
      <button type="submit" className="btn btn-primary" disabled={loading || email.trim() === ''}>
        {loading ? (<><span className="loading loading-spinner loading-sm" aria-hidden="true" />{t('forgotPassword.sending')}</>) : t('forgotPassword.sendButton')}
      </button>
      <button type="button" className="btn btn-ghost" onClick={onCancel}>{t('forgotPassword.backButton')}</button>
    </form>
  );
}
