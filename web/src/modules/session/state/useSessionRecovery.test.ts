import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_ROOT, installBrowser, type Route, SERVER_USER, signedIn } from '../testing';

/** Signed in as claire.martin (token "bearer-1"), with the recovery's routes of the test after. */
async function signedInSession(routes: Record<string, Route>) {
  vi.resetModules();
  let next: Record<string, Route> = { 'POST api/auth/login': () => ({ body: signedIn() }) };
  const browser = installBrowser({
    'POST api/auth/login': (r) => next['POST api/auth/login']!(r),
    'POST api/auth/login/2fa': (r) => next['POST api/auth/login/2fa']!(r),
  });
  (await import('../../../config/serviceRoots')).setServiceRoots({ authApiUrl: AUTH_ROOT });
  await (await import('../../../kit/testing/initKitTexts')).initKitTexts();
  const lifecycle = await import('../sessionLifecycle');
  const startConnections = vi.fn();
  const reload = vi.fn();
  lifecycle.registerSessionLifecycle({ startConnections, reload, releaseLeadership: vi.fn(), destroyDetachedWindows: vi.fn() });
  const { useAuthStore } = await import('./useAuthStore');
  await useAuthStore.getState().login({ username: 'claire.martin', password: 'old' });
  next = routes;
  const recovery = await import('./useSessionRecovery');
  return { browser, auth: useAuthStore, recovery, startConnections, reload };
}

const storedToken = (b: ReturnType<typeof installBrowser>) => (JSON.parse(b.localStorage.getItem('vorlane_auth') ?? 'null') as { token?: string } | null)?.token;

beforeEach(() => {
  for (const level of ['log', 'error', 'warn'] as const) vi.spyOn(console, level).mockImplementation(() => {});
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('the sign-in asked again over the workspace', () => {
  it('one sign-in for every refused call: the same user goes on with the new token, the window kept', async () => {
    const s = await signedInSession({ 'POST api/auth/login': () => ({ body: signedIn({ token: 'bearer-2' }) }) });
    const first = s.recovery.sessionRefused();
    const second = s.recovery.sessionRefused();
    await expect.poll(() => s.recovery.useSessionRecovery.getState()).toMatchObject({ open: true, step: 'password' });
    await s.recovery.submitRecoveryPassword('new');
    expect(await Promise.all([first, second])).toEqual([true, true]);
    expect(s.browser.sent.at(-1)).toMatchObject({ path: 'api/auth/login', body: { Email: 'claire.martin', Password: 'new' } });
    expect(s.auth.getState()).toMatchObject({ token: 'bearer-2', isAuthenticated: true });
    expect(storedToken(s.browser)).toBe('bearer-2');
    expect(s.recovery.useSessionRecovery.getState().open).toBe(false);
    // No reload, no second start of the hubs: they read the new token themselves.
    expect(s.reload).not.toHaveBeenCalled();
    expect(s.startConnections).toHaveBeenCalledTimes(1);
  });

  it.each<[string, Route, string]>([
    ['a wrong password', () => ({ status: 401, body: { message: 'Identifiant ou mot de passe incorrect' } }), 'Mot de passe incorrect.'],
    ['an unreachable service', () => 'network-failure', "Le serveur n'est pas joignable."],
    ["another user's account", () => ({ body: signedIn({ token: 'bearer-9', user: { ...SERVER_USER, id: 'u-9' } }) }), "Ce compte n'est pas celui de la session en cours."],
  ])('keeps the dialog open and the old session on %s', async (_name, route, message) => {
    const s = await signedInSession({ 'POST api/auth/login': route });
    let settled = false;
    void s.recovery.sessionRefused().then(() => (settled = true));
    await expect.poll(() => s.recovery.useSessionRecovery.getState().open).toBe(true);
    await s.recovery.submitRecoveryPassword('typed');
    expect(s.recovery.useSessionRecovery.getState()).toMatchObject({ open: true, isLoading: false, error: message });
    expect(s.auth.getState().token).toBe('bearer-1');
    expect(settled).toBe(false);
  });

  it("asks the authenticator's code of an account that has one, refuses a wrong code, then goes on", async () => {
    let code = 0;
    const s = await signedInSession({
      'POST api/auth/login': () => ({ body: { requiresTwoFactor: true, twoFactorToken: 'tf-1' } }),
      'POST api/auth/login/2fa': () => (code++ === 0 ? { status: 401, body: { message: 'Invalid code' } } : { body: signedIn({ token: 'bearer-3' }) }),
    });
    const refused = s.recovery.sessionRefused();
    await expect.poll(() => s.recovery.useSessionRecovery.getState().open).toBe(true);
    await s.recovery.submitRecoveryPassword('new');
    expect(s.recovery.useSessionRecovery.getState()).toMatchObject({ open: true, step: 'code', error: null });
    await s.recovery.submitRecoveryCode('000000');
    expect(s.recovery.useSessionRecovery.getState()).toMatchObject({ open: true, step: 'code', error: 'Code invalide' });
    await s.recovery.submitRecoveryCode('123456');
    expect(await refused).toBe(true);
    expect(s.browser.sent.at(-1)).toMatchObject({ path: 'api/auth/login/2fa', headers: { 'X-twofactor-token': 'tf-1' }, body: { code: '123456' } });
    expect(s.auth.getState().token).toBe('bearer-3');
  });

  it('gives the session up only when the sign-out goes through', async () => {
    const s = await signedInSession({});
    let answer: boolean | undefined;
    void s.recovery.sessionRefused().then((a) => (answer = a));
    await expect.poll(() => s.recovery.useSessionRecovery.getState().open).toBe(true);
    await s.recovery.giveUpSession(async () => false);
    expect(s.recovery.useSessionRecovery.getState().open).toBe(true);
    await s.recovery.giveUpSession(async () => true);
    await Promise.resolve();
    expect(answer).toBe(false);
    expect(s.recovery.useSessionRecovery.getState().open).toBe(false);
  });

  it("takes without asking the session another window already made again", async () => {
    const s = await signedInSession({});
    const storage = (await import('../storage/authStorage')).authStorage;
    await storage.saveAuth({ token: 'bearer-7' });
    expect(await s.recovery.sessionRefused()).toBe(true);
    expect(s.auth.getState().token).toBe('bearer-7');
    expect(s.recovery.useSessionRecovery.getState().open).toBe(false);
    expect(s.browser.sent.filter((r) => r.path.startsWith('api/auth/login'))).toHaveLength(1);
  });
});
