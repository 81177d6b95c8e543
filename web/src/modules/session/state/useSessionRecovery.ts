// The sign-in asked again over the workspace when the server refuses a call for the session
// (its token expired or was revoked): the same user types the password again, and the
// authenticator's code when the account has one; the window keeps its tabs and edits, and the
// refused calls, which wait meanwhile, are sent again with the new token. A window whose
// session another window already made again takes that one without asking. Giving up goes
// through the ordinary sign-out, which asks before losing unsaved changes.
import i18next from 'i18next';
import { classifyTwoFactorError } from '../../../utils/classifyTwoFactorError';
import { createStore } from '../../../utils/createStore';
import type { TwoFactorErrorType } from '../../../utils/twoFactorError';
import { unreachableServerText } from '../../../data/transport/unreachableServerText';
import { ApiError } from '../api/ApiError';
import { authApi } from '../api/authApi';
import { authStorage } from '../storage/authStorage';
import type { LoginAnswer } from '../api/types';
import { useAuthStore } from './useAuthStore';

export type RecoveryStep = 'password' | 'code';

export interface SessionRecoveryState {
  /** The sign-in over the workspace is shown. */
  open: boolean;
  step: RecoveryStep;
  isLoading: boolean;
  error: string | null;
  errorType: TwoFactorErrorType | null;
  twoFactorToken: string | null;
}

const closed: SessionRecoveryState = { open: false, step: 'password', isLoading: false, error: null, errorType: null, twoFactorToken: null };

export const useSessionRecovery = createStore<SessionRecoveryState>(() => ({ ...closed }));

const text = (key: string) => i18next.t(`tabs:sessionExpired.${key}`) as string;

// The calls refused meanwhile all wait for one sign-in.
let waiting: Promise<boolean> | null = null;
let settle: ((signedIn: boolean) => void) | null = null;

/**
 * A call was refused for the session: opens the sign-in over the workspace (once, whatever the
 * number of calls refused) and resolves true once signed in again, false when the session is
 * given up or nobody is signed in.
 */
export function sessionRefused(): Promise<boolean> {
  const { isAuthenticated, user } = useAuthStore.getState();
  if (!isAuthenticated || !user) return Promise.resolve(false);
  if (waiting) return waiting;
  const asked = new Promise<boolean>((resolve) => {
    settle = resolve;
  });
  waiting = asked;
  void storedSessionOfAnotherWindow().then((taken) => {
    if (taken) finish(true);
    else if (waiting === asked) useSessionRecovery.setState({ ...closed, open: true });
  });
  return asked;
}

/**
 * The same user's session that another window of this program made again since this one
 * got its token (kept in the shared storage): taken without asking.
 */
async function storedSessionOfAnotherWindow(): Promise<boolean> {
  try {
    const stored = await authStorage.loadAuth();
    const { token, user } = useAuthStore.getState();
    if (!stored.token || stored.token === token || !user || stored.user?.id !== user.id) return false;
    const expires = stored.tokenExpires ? new Date(stored.tokenExpires) : null;
    useAuthStore.setState({ token: stored.token, tokenExpires: expires && !Number.isNaN(expires.getTime()) ? expires : null });
    return true;
  } catch {
    return false;
  }
}

function finish(signedIn: boolean): void {
  useSessionRecovery.setState({ ...closed });
  const done = settle;
  waiting = null;
  settle = null;
  done?.(signedIn);
}

function failed(message: string, errorType: TwoFactorErrorType | null = null): void {
  useSessionRecovery.setState({ isLoading: false, error: message, errorType });
}

/** The new session of the same user, on the customer the window was working on. */
async function resume(answer: LoginAnswer): Promise<void> {
  const current = useAuthStore.getState().user;
  if (!answer.user || !answer.token) {
    failed(text('failed'));
    return;
  }
  if (!current || answer.user.id !== current.id) {
    // Someone else's account does not take over this user's edits.
    failed(text('otherUser'));
    return;
  }
  let renewed: LoginAnswer = answer;
  if (current.customerId && answer.user.customerId !== current.customerId) {
    renewed = await authApi.switchCustomer(current.customerId, answer.token);
  }
  await useAuthStore.getState().resumeSession(renewed);
  finish(true);
}

function messageOf(error: unknown): string {
  if (error instanceof ApiError) return unreachableServerText();
  const message = error instanceof Error ? error.message : '';
  return /\b401\b/.test(message) ? text('wrongPassword') : text('failed');
}

/** The password typed again for the session's user. */
export async function submitRecoveryPassword(password: string): Promise<void> {
  const { user, trustedDeviceToken, rememberMe, savedUsername } = useAuthStore.getState();
  if (!user) return;
  useSessionRecovery.setState({ isLoading: true, error: null, errorType: null });
  try {
    const answer = await authApi.connectFirstLogin(savedUsername ?? user.username, password, rememberMe, trustedDeviceToken);
    if (answer.requiresTwoFactorSetup) {
      failed(text('setupRequired'));
      return;
    }
    if (answer.requiresTwoFactor) {
      useSessionRecovery.setState({ isLoading: false, step: 'code', twoFactorToken: answer.twoFactorToken ?? null });
      return;
    }
    if (rememberMe && useAuthStore.getState().savedPassword) useAuthStore.setState({ savedPassword: password });
    await resume(answer);
  } catch (error) {
    console.error('Signing in again failed:', error);
    failed(messageOf(error));
  }
}

/** The authenticator's code, after the password of an account that has one. */
export async function submitRecoveryCode(code: string): Promise<void> {
  const { twoFactorToken } = useSessionRecovery.getState();
  if (!twoFactorToken) {
    useSessionRecovery.setState({ step: 'password', error: text('failed') });
    return;
  }
  useSessionRecovery.setState({ isLoading: true, error: null, errorType: null });
  try {
    const answer = await authApi.connectWith2Fa(code, twoFactorToken, useAuthStore.getState().rememberMe);
    if (!answer?.user) {
      const { message, type } = classifyTwoFactorError(new Error(String((answer as { message?: unknown } | null)?.message ?? '')));
      failed(message, type);
      return;
    }
    await resume(answer);
  } catch (error) {
    console.error('Signing in again failed:', error);
    if (error instanceof ApiError || error instanceof TypeError) failed(unreachableServerText());
    else {
      const { message, type } = classifyTwoFactorError(error);
      failed(message, type);
    }
  }
}

/** The user gives up the session: signed out as from the menu (asked first when changes are pending). */
export async function giveUpSession(signOut: () => Promise<boolean>): Promise<void> {
  if (await signOut()) finish(false);
}
