import { sessionLink } from '../../../data/transport/sessionLink';
import { setSignedInUserSource } from '../../../kit/session/signedInUser';
import { classifyTwoFactorError } from '../../../utils/classifyTwoFactorError';
import { createStore } from '../../../utils/createStore';
import type { TwoFactorErrorType } from '../../../utils/twoFactorError';
import { unreachableServerText } from '../../../data/transport/unreachableServerText';
import { ApiError } from '../api/ApiError';
import { UNREACHABLE_SERVER_CODE } from '../api/AuthApiClient';
import { authApi } from '../api/authApi';
import type { LoginAnswer, SessionUser } from '../api/types';
import { sessionLifecycle } from '../sessionLifecycle';
import { authStorage } from '../storage/authStorage';
import { buildSessionUser } from './buildSessionUser';
import type { HubClient } from './HubClient';
import { isStoredSessionValid } from './isStoredSessionValid';

export const LOGOUT_MARK_KEY = 'vorlane-logout';

export type TwoFactorStep = 'none' | 'setup' | 'verify';
export type ForgotPasswordStep = 'none' | 'request' | 'success';

export interface AuthState {
  user: SessionUser | null;
  token: string | null;
  tokenExpires: Date | null;
  authSocketClient: HubClient | null;
  modelEventSocket: HubClient | null;
  isAuthenticated: boolean;
  isLoading: boolean;
  isSessionReady: boolean;
  error: string | null;
  rememberMe: boolean;
  savedUsername: string | null;
  savedPassword: string | null;
  trustedDeviceToken: string | null;
  isInitializing: boolean;
  twoFactorStep: TwoFactorStep;
  twoFactorToken: string | null;
  twoFactorSetupToken: string | null;
  qrCodeData: { qrCodeBase64: string; sharedKey: string } | null;
  twoFactorError: string | null;
  twoFactorErrorType: TwoFactorErrorType | null;
  forgotPasswordStep: ForgotPasswordStep;
  forgotPasswordEmail: string | null;
  forgotPasswordError: string | null;
  forgotPasswordLoading: boolean;

  loadStoredAuth(): Promise<void>;
  autoLogin(): Promise<void>;
  login(credentials: { username: string; password: string }, remember?: boolean): Promise<void>;
  logout(): Promise<void>;
  /** The same user's new session after a refused one: token and user replaced, the window and its hubs kept. */
  resumeSession(answer: LoginAnswer): Promise<void>;
  switchCustomer(customerId: string): Promise<void>;
  initializeTwoFactorSetup(): Promise<void>;
  verifyTwoFactorSetup(code: string): Promise<void>;
  submitTwoFactorCode(code: string): Promise<void>;
  cancelTwoFactor(): void;
  startForgotPassword(): void;
  requestPasswordReset(email: string): Promise<void>;
  cancelForgotPassword(): void;
}

const unreachable = (error: unknown): boolean => error instanceof ApiError && error.errorCode === UNREACHABLE_SERVER_CODE;

const messageOf = (error: unknown): string | undefined =>
  error instanceof Error && error.message ? error.message : undefined;

function sessionStorageOrNull(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.sessionStorage;
  } catch {
    return null;
  }
}

const noTwoFactor = {
  twoFactorStep: 'none',
  twoFactorToken: null,
  twoFactorSetupToken: null,
  qrCodeData: null,
  twoFactorError: null,
  twoFactorErrorType: null,
} as const;

const noForgotPassword = {
  forgotPasswordStep: 'none',
  forgotPasswordEmail: null,
  forgotPasswordError: null,
  forgotPasswordLoading: false,
} as const;

// The auth hub's close callback runs logout, and logout closes the hubs: one sign-out at a time.
let runningLogout: Promise<void> | null = null;

/** The session of this window: the signed-in user, the token and the sign-in screens' steps. */
export const useAuthStore = createStore<AuthState>(({ getState: get, setState: set }) => {
  async function disconnectHubs(): Promise<void> {
    const { authSocketClient, modelEventSocket } = get();
    await Promise.allSettled([authSocketClient?.disconnect(), modelEventSocket?.disconnect()]);
  }

  async function completeAuthentication(
    answer: LoginAnswer,
    username: string | null,
    password: string | null,
    remember: boolean,
    twoFactor: boolean,
  ): Promise<void> {
    if (!answer || !answer.user) throw new Error('Authentication response missing user data');
    const user = buildSessionUser(answer.user);
    const trustedDeviceToken = answer.trustedDeviceToken ?? get().trustedDeviceToken;
    const expires = answer.expires ? new Date(answer.expires) : null;
    const remembered = {
      rememberMe: remember,
      savedUsername: remember ? username : null,
      savedPassword: remember ? password : null,
      trustedDeviceToken: remember ? trustedDeviceToken : null,
    };
    await authStorage.saveAuth({
      user,
      token: answer.token ?? null,
      tokenExpires: expires && !Number.isNaN(expires.getTime()) ? expires.toISOString() : null,
      ...remembered,
    });
    set({
      isLoading: false,
      isAuthenticated: true,
      user,
      token: answer.token ?? null,
      tokenExpires: expires,
      authSocketClient: null,
      modelEventSocket: null,
      error: null,
      ...remembered,
      ...noTwoFactor,
    });
    sessionLifecycle.startConnections(twoFactor ? 500 : 0);
  }

  async function runTwoFactorStep(call: (token: string) => Promise<LoginAnswer>, logText: string) {
    const { twoFactorToken } = get();
    if (!twoFactorToken) {
      set({ twoFactorError: 'Session expirée, veuillez vous reconnecter', twoFactorErrorType: 'expired_token' });
      return;
    }
    set({ isLoading: true, twoFactorError: null, twoFactorErrorType: null });
    try {
      const answer = await call(twoFactorToken);
      const { savedUsername, savedPassword, rememberMe } = get();
      await completeAuthentication(answer, savedUsername, savedPassword, rememberMe, true);
    } catch (error) {
      console.error(logText, error);
      const { message, type } = classifyTwoFactorError(error);
      set({ isLoading: false, twoFactorError: message, twoFactorErrorType: type });
    }
  }

  return {
    user: null,
    token: null,
    tokenExpires: null,
    authSocketClient: null,
    modelEventSocket: null,
    isAuthenticated: false,
    isLoading: false,
    isSessionReady: false,
    error: null,
    rememberMe: false,
    savedUsername: null,
    savedPassword: null,
    trustedDeviceToken: null,
    isInitializing: true,
    ...noTwoFactor,
    ...noForgotPassword,

    async loadStoredAuth() {
      try {
        const stored = await authStorage.loadAuth();
        const remembered = {
          rememberMe: stored.rememberMe,
          savedUsername: stored.savedUsername,
          savedPassword: stored.savedPassword,
          trustedDeviceToken: stored.trustedDeviceToken,
        };
        if (isStoredSessionValid(stored)) {
          set({
            user: stored.user,
            token: stored.token,
            tokenExpires: new Date(stored.tokenExpires!),
            isAuthenticated: true,
            authSocketClient: null,
            modelEventSocket: null,
            ...remembered,
            isInitializing: false,
          });
          sessionLifecycle.startConnections(0);
        } else {
          set({ user: null, token: null, tokenExpires: null, isAuthenticated: false, ...remembered, isInitializing: false });
        }
      } catch (error) {
        console.error('Failed to load auth data:', error);
        set({ isInitializing: false });
      }
    },

    async autoLogin() {
      const session = sessionStorageOrNull();
      if (session && session.getItem(LOGOUT_MARK_KEY) !== null) {
        session.removeItem(LOGOUT_MARK_KEY);
        return;
      }
      const { rememberMe, savedUsername, savedPassword } = get();
      if (rememberMe && savedUsername && savedPassword) {
        console.log('Auto-login: attempting automatic connection...');
        await get().login({ username: savedUsername, password: savedPassword }, true);
      }
    },

    async login({ username, password }, remember = false) {
      await disconnectHubs();
      set({ isLoading: true, error: null, twoFactorError: null, twoFactorErrorType: null });
      try {
        const answer = await authApi.connectFirstLogin(username, password, remember, get().trustedDeviceToken);
        const keptForStep = { savedUsername: username, savedPassword: password, rememberMe: remember };
        if (answer.requiresTwoFactorSetup) {
          set({ isLoading: false, twoFactorStep: 'setup', twoFactorSetupToken: answer.twoFactorSetupToken ?? null, ...keptForStep });
          await get().initializeTwoFactorSetup();
          return;
        }
        if (answer.requiresTwoFactor) {
          set({ isLoading: false, twoFactorStep: 'verify', twoFactorToken: answer.twoFactorToken ?? null, ...keptForStep });
          return;
        }
        await completeAuthentication(answer, username, password, remember, false);
      } catch (error) {
        console.error('Authentication failed:', error);
        set({
          isLoading: false,
          isAuthenticated: false,
          user: null,
          token: null,
          tokenExpires: null,
          authSocketClient: null,
          modelEventSocket: null,
          // An unreachable service is said in the user's words, not the browser's.
          error: unreachable(error) ? unreachableServerText() : (messageOf(error) ?? 'Erreur de connexion'),
        });
      }
    },

    logout() {
      if (runningLogout) return runningLogout;
      runningLogout = (async () => {
        try {
          await sessionLifecycle.destroyDetachedWindows();
          await sessionLifecycle.releaseLeadership();
          await authStorage.clearSession();
          sessionStorageOrNull()?.setItem(LOGOUT_MARK_KEY, '1');
          sessionLifecycle.reload();
        } finally {
          runningLogout = null;
        }
      })();
      return runningLogout;
    },

    async resumeSession(answer) {
      if (!answer || !answer.user || !answer.token) throw new Error('Authentication response missing user data');
      const user = buildSessionUser(answer.user);
      const expires = answer.expires ? new Date(answer.expires) : null;
      const tokenExpires = expires && !Number.isNaN(expires.getTime()) ? expires : null;
      const { rememberMe, savedUsername, savedPassword } = get();
      const trustedDeviceToken = rememberMe ? (answer.trustedDeviceToken ?? get().trustedDeviceToken) : get().trustedDeviceToken;
      await authStorage.saveAuth({
        user,
        token: answer.token,
        tokenExpires: tokenExpires ? tokenExpires.toISOString() : null,
        rememberMe,
        savedUsername,
        savedPassword,
        trustedDeviceToken: rememberMe ? trustedDeviceToken : null,
      });
      set({ user, token: answer.token, tokenExpires, trustedDeviceToken, error: null });
    },

    async switchCustomer(customerId) {
      const { token } = get();
      if (!token) return;
      const answer = await authApi.switchCustomer(customerId, token);
      if (!answer || !answer.user) throw new Error('Switch customer response missing user data');
      const user = buildSessionUser(answer.user);
      const expires = answer.expires ? new Date(answer.expires) : null;
      await authStorage.saveAuth({
        user,
        token: answer.token ?? null,
        tokenExpires: expires && !Number.isNaN(expires.getTime()) ? expires.toISOString() : null,
      });
      await sessionLifecycle.destroyDetachedWindows();
      sessionLifecycle.reload();
    },

    async initializeTwoFactorSetup() {
      const { twoFactorSetupToken } = get();
      if (!twoFactorSetupToken) {
        set({ twoFactorError: 'Token de configuration 2FA manquant', twoFactorErrorType: 'expired_token' });
        return;
      }
      set({ isLoading: true, twoFactorError: null, twoFactorErrorType: null });
      try {
        const answer = await authApi.initialize2Fa(twoFactorSetupToken);
        set({
          isLoading: false,
          qrCodeData: { qrCodeBase64: answer.qrCodeBase64, sharedKey: answer.sharedKey },
          twoFactorToken: answer.twoFactorToken,
        });
      } catch (error) {
        console.error('Failed to initialize 2FA setup:', error);
        set({ isLoading: false, twoFactorError: "Erreur lors de l'initialisation de la 2FA", twoFactorErrorType: 'unknown' });
      }
    },

    verifyTwoFactorSetup(code) {
      return runTwoFactorStep((token) => authApi.verify2FaCode(code, token), 'Failed to verify 2FA setup:');
    },

    submitTwoFactorCode(code) {
      return runTwoFactorStep(
        (token) => authApi.connectWith2Fa(code, token, get().rememberMe),
        'Failed to verify 2FA code:',
      );
    },

    cancelTwoFactor() {
      set({ ...noTwoFactor, isLoading: false, error: null });
    },

    startForgotPassword() {
      set({ forgotPasswordStep: 'request', forgotPasswordEmail: null, forgotPasswordError: null, forgotPasswordLoading: false, error: null });
    },

    async requestPasswordReset(email) {
      set({ forgotPasswordLoading: true, forgotPasswordError: null });
      try {
        await authApi.requestPasswordReset(email);
        set({ forgotPasswordLoading: false, forgotPasswordEmail: email, forgotPasswordStep: 'success' });
      } catch (error) {
        console.error('Failed to request password reset:', error);
        set({
          forgotPasswordLoading: false,
          forgotPasswordError: unreachable(error) ? unreachableServerText() : (messageOf(error) ?? "Impossible d'envoyer l'email de réinitialisation"),
        });
      }
    },

    cancelForgotPassword() {
      set({ ...noForgotPassword });
    },
  };
});

// The kit's fields read the signed-in user from this store.
setSignedInUserSource({ subscribe: useAuthStore.subscribe, userId: () => useAuthStore.getState().user?.id ?? null });

// Every request of the data layer carries this window's token and live-data connection id.
sessionLink.setAccessTokenProvider(() => useAuthStore.getState().token);
sessionLink.setConnectionIdProvider(() => useAuthStore.getState().modelEventSocket?.getConnectionId?.() ?? '');
