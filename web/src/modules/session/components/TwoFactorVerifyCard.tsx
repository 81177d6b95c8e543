import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../state/useAuthStore';
import { LockIcon } from './icons';
import { TwoFactorCodeInput } from './TwoFactorCodeInput';

export function TwoFactorVerifyCard({ onCancel }: { onCancel(): void }) {
  const { t } = useTranslation('auth');
  const isLoading = useAuthStore((s) => s.isLoading);
  const error = useAuthStore((s) => s.twoFactorError);
  const errorType = useAuthStore((s) => s.twoFactorErrorType);
  return (
    <div className="card-body items-center text-center gap-4" data-testid="two-factor-verify">
      <div className="rounded-full bg-primary/10 text-primary p-4"><LockIcon width={32} height={32} /></div>
      <h2 className="card-title text-2xl">{t('twoFactor.title')}</h2>
      <p className="text-base-content/70">{t('twoFactor.description')}</p>
      <TwoFactorCodeInput
        onSubmit={(code) => void useAuthStore.getState().submitTwoFactorCode(code)}
        loading={isLoading}
        error={error}
        errorType={errorType}
      />
      <button type="button" className="btn btn-ghost" onClick={onCancel}>{t('twoFactor.cancel')}</button>
      <p className="text-xs text-base-content/60">{t('twoFactor.appInfo')}</p>
    </div>
  );
}
