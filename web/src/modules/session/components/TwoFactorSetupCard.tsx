import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../state/useAuthStore';
import { CheckIcon, CopyIcon, ShieldIcon } from './icons';
import { TwoFactorCodeInput } from './TwoFactorCodeInput';

function Step({ n, children }: { n: number; children: React.ReactNode }) {
  return (
    <div className="flex gap-3 text-left">
      <span className="badge badge-primary badge-lg shrink-0">{n}</span>
      <div className="flex-1 flex flex-col gap-2">{children}</div>
    </div>
  );
}

export function TwoFactorSetupCard({ onCancel }: { onCancel(): void }) {
  const { t } = useTranslation('auth');
  const qr = useAuthStore((s) => s.qrCodeData);
  const isLoading = useAuthStore((s) => s.isLoading);
  const error = useAuthStore((s) => s.twoFactorError);
  const errorType = useAuthStore((s) => s.twoFactorErrorType);
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const copy = async () => {
    if (!qr?.sharedKey) return;
    try {
      await navigator.clipboard.writeText(qr.sharedKey.replace(/\s+/g, ''));
      setCopied(true);
      clearTimeout(timer.current);
      timer.current = setTimeout(() => setCopied(false), 2000);
    } catch (e) {
      console.error('Failed to copy key:', e);
    }
  };

  return (
    <div className="card-body gap-4" data-testid="two-factor-setup">
      <div className="flex flex-col items-center text-center gap-2">
        <div className="rounded-full bg-primary/10 text-primary p-4"><ShieldIcon width={32} height={32} /></div>
        <h2 className="card-title text-2xl">{t('twoFactorSetup.title')}</h2>
        <p className="text-base-content/70">{t('twoFactorSetup.description')}</p>
      </div>
      <div className="grid gap-6 md:grid-cols-2">
        <div className="flex flex-col gap-4">
          <Step n={1}>
            <p className="font-medium">{t('twoFactorSetup.step1')}</p>
            <p className="text-sm text-base-content/60">{t('twoFactorSetup.step1Detail')}</p>
          </Step>
          <Step n={2}>
            <p className="font-medium">{t('twoFactorSetup.step2')}</p>
            <div className="bg-white rounded-lg w-[184px] h-[184px] flex items-center justify-center">
              {qr?.qrCodeBase64 ? (
                <img src={`data:image/png;base64,${qr.qrCodeBase64}`} width={160} height={160} alt={t('twoFactorSetup.qrCode')}
                  data-testid="two-factor-qr" style={{ imageRendering: 'pixelated' }} />
              ) : (
                <span className="loading loading-spinner loading-md text-neutral" aria-hidden="true" />
              )}
            </div>
            <p className="text-sm">{t('twoFactorSetup.manualKey')}</p>
            <div className="flex items-center gap-2">
              {qr?.sharedKey ? (
                <code className="font-mono text-sm bg-base-200 rounded px-2 py-1 break-all" data-testid="two-factor-key">{qr.sharedKey}</code>
              ) : (
                <span className="skeleton h-7 w-56" />
              )}
              <div className="tooltip" data-tip={t('twoFactorSetup.copyKey')}>
                <button type="button" className="btn btn-square btn-sm btn-ghost" onClick={() => void copy()}
                  disabled={!qr?.sharedKey} aria-label={t('twoFactorSetup.copyKey')}>
                  {copied ? <CheckIcon width={18} height={18} className="text-success" /> : <CopyIcon width={18} height={18} />}
                </button>
              </div>
            </div>
          </Step>
        </div>
        <Step n={3}>
          <p className="font-medium">{t('twoFactorSetup.step3')}</p>
          <TwoFactorCodeInput
            onSubmit={(code) => void useAuthStore.getState().verifyTwoFactorSetup(code)}
            loading={isLoading}
            error={error}
            errorType={errorType}
          />
        </Step>
      </div>
      <div className="flex justify-end">
        <button type="button" className="btn btn-ghost btn-sm" onClick={onCancel}>{t('twoFactorSetup.cancel')}</button>
      </div>
    </div>
  );
}
