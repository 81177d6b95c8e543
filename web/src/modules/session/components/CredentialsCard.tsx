import { type FormEvent, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../state/useAuthStore';
import { authStorage } from '../storage/authStorage';
import { Logo } from './Logo';

export function CredentialsCard() {
  const { t } = useTranslation('auth');
  const savedUsername = useAuthStore((s) => s.savedUsername);
  const savedPassword = useAuthStore((s) => s.savedPassword);
  const rememberMe = useAuthStore((s) => s.rememberMe);
  const isLoading = useAuthStore((s) => s.isLoading);
  const error = useAuthStore((s) => s.error);
  const [username, setUsername] = useState(savedUsername ?? '');
  const [password, setPassword] = useState(savedPassword ?? '');
  const [remember, setRemember] = useState(rememberMe);

  // The fields follow the remembered values once they are read (and whenever they change).
  useEffect(() => {
    if (savedUsername) setUsername(savedUsername);
  }, [savedUsername]);
  useEffect(() => {
    if (savedPassword) setPassword(savedPassword);
  }, [savedPassword]);
  useEffect(() => setRemember(rememberMe), [rememberMe]);

  const toggleRemember = async (checked: boolean) => {
    setRemember(checked);
    if (checked) return;
    const { savedUsername: name, savedPassword: secret } = useAuthStore.getState();
    if (!name && !secret) return;
    try {
      await authStorage.saveAuth({
        user: null,
        token: null,
        tokenExpires: null,
        rememberMe: false,
        savedUsername: null,
        savedPassword: null,
      });
      useAuthStore.setState({ rememberMe: false, savedUsername: null, savedPassword: null });
      console.log('Credentials cleared (remember me disabled)');
    } catch (e) {
      console.error('Failed to clear the remembered credentials:', e);
    }
  };

  const submit = (e: FormEvent) => {
    e.preventDefault();
    void useAuthStore.getState().login({ username, password }, remember);
  };

  return (
    <form className="card-body gap-3" onSubmit={submit} data-testid="credentials">
      <div className="flex flex-col items-center text-center gap-1 mb-2">
        <Logo size={64} />
        <h1 className="text-3xl font-bold">{t('title')}</h1>
        <p className="text-base-content/70">{t('subtitle')}</p>
      </div>
      <label className="fieldset">
        <span className="fieldset-legend">{t('username')}</span>
        <input className="input input-bordered w-full" name="username" autoComplete="username" required value={username}
          placeholder={t('usernamePlaceholder')} onChange={(e) => setUsername(e.target.value)} disabled={isLoading} />
      </label>
      <label className="fieldset">
        <span className="fieldset-legend">{t('password')}</span>
        <input className="input input-bordered w-full" type="password" name="password" autoComplete="current-password" required
          value={password} placeholder={t('passwordPlaceholder')} onChange={(e) => setPassword(e.target.value)} disabled={isLoading} />
      </label>
      <label className="label cursor-pointer gap-2 justify-start">
        <input type="checkbox" className="checkbox checkbox-sm checkbox-primary" name="rememberMe" checked={remember}
          onChange={(e) => void toggleRemember(e.target.checked)} disabled={isLoading} />
        <span>{t('rememberMe')}</span>
      </label>
      {error && <div role="alert" className="alert alert-error" data-testid="login-error">{error}</div>}
      <button type="submit" className="btn btn-primary mt-2" disabled={isLoading}>
        {isLoading ? (<><span className="loading loading-spinner loading-sm" aria-hidden="true" />{t('loginInProgress')}</>) : t('loginButton')}
      </button>
      <button type="button" className="btn btn-link btn-sm" disabled={isLoading}
        onClick={() => useAuthStore.getState().startForgotPassword()}>
        {t('forgotPassword.link')}
      </button>
    </form>
  );
}
