import { CredentialsCard } from '../modules/session/components/CredentialsCard';
import { ForgotPasswordCard } from '../modules/session/components/ForgotPasswordCard';
import { ForgotPasswordSuccessCard } from '../modules/session/components/ForgotPasswordSuccessCard';
import { LanguageSwitcher } from '../modules/i18n/components/LanguageSwitcher';
import { LoginBackground } from '../modules/session/components/LoginBackground';
import { TwoFactorSetupCard } from '../modules/session/components/TwoFactorSetupCard';
import { TwoFactorVerifyCard } from '../modules/session/components/TwoFactorVerifyCard';
import { useAuthStore } from '../modules/session/state/useAuthStore';
import { ThemeSwitcher } from '../modules/theme/components/ThemeSwitcher';

/** What the main window shows while no session is open. */
export function LoginPage() {
  const forgotPasswordStep = useAuthStore((s) => s.forgotPasswordStep);
  const twoFactorStep = useAuthStore((s) => s.twoFactorStep);
  const hasQrCode = useAuthStore((s) => s.qrCodeData !== null);
  const cancelTwoFactor = () => useAuthStore.getState().cancelTwoFactor();
  const cancelForgotPassword = () => useAuthStore.getState().cancelForgotPassword();

  let card;
  let wide = false;
  if (forgotPasswordStep === 'request') card = <ForgotPasswordCard onCancel={cancelForgotPassword} />;
  else if (forgotPasswordStep === 'success') card = <ForgotPasswordSuccessCard />;
  else if (twoFactorStep === 'verify') card = <TwoFactorVerifyCard onCancel={cancelTwoFactor} />;
  else if (twoFactorStep === 'setup' && hasQrCode) {
    card = <TwoFactorSetupCard onCancel={cancelTwoFactor} />;
    wide = true;
  } else card = <CredentialsCard />;
  const key = forgotPasswordStep !== 'none' ? forgotPasswordStep : wide ? 'setup' : twoFactorStep === 'verify' ? 'verify' : 'credentials';

  return (
    <main className="relative min-h-0 flex-1 overflow-hidden bg-base-200 flex items-center justify-center p-6">
      <div className="login-gradient login-gradient-1" aria-hidden="true" />
      <div className="login-gradient login-gradient-2" aria-hidden="true" />
      <div className="login-gradient login-gradient-3" aria-hidden="true" />
      <LoginBackground />
      <div className="absolute right-4 top-4 z-20 flex gap-2">
        <LanguageSwitcher />
        <ThemeSwitcher />
      </div>
      <div key={key} data-login-card className={`login-card-in card bg-base-100 shadow-xl relative z-10 w-full ${wide ? 'max-w-3xl' : 'max-w-md'}`}>
        {card}
      </div>
    </main>
  );
}
