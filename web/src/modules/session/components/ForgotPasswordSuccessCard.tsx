import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../state/useAuthStore';
import { CheckIcon } from './icons';

export function ForgotPasswordSuccessCard() {
  const { t } = useTranslation('auth');
  const email = useAuthStore((s) => s.forgotPasswordEmail);
  return (
    <div className="card-body items-center text-center gap-4" data-testid="forgot-password-success">
      <div className="rounded-full bg-success/15 text-success p-4"><CheckIcon width={32} height={32} /></div>
      <h2 className="card-title text-2xl">{t('forgotPassword.successTitle')}</h2>
      <p>{email ? t('forgotPassword.successMessage', { email }) : t('forgotPassword.successMessageNoEmail')}</p>
      <p className="text-sm text-base-content/60">{t('forgotPassword.successHint')}</p>
      <button type="button" className="btn btn-primary" onClick={() => useAuthStore.getState().cancelForgotPassword()}>
        {t('forgotPassword.backToLogin')}
      </button>
    </div>
  );
}
