import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_ROOT, inAnHour, installBrowser, type Route, SERVER_USER, signedIn } from '../testing';

type Browser = ReturnType<typeof installBrowser>;

async function freshSession(routes: Record<string, Route>) {
  vi.resetModules();
  const browser = installBrowser(routes);
  const roots = await import('../../../config/serviceRoots');
  roots.setServiceRoots({ authApiUrl: AUTH_ROOT });
  const lifecycle = await import('../sessionLifecycle');
  const startConnections = vi.fn();
  const reload = vi.fn();
  const releaseLeadership = vi.fn();
  const destroyDetachedWindows = vi.fn();
  lifecycle.registerSessionLifecycle({ startConnections, reload, releaseLeadership, destroyDetachedWindows });
  const { useAuthStore } = await import('./useAuthStore');
  return { browser, store: useAuthStore, startConnections, reload, releaseLeadership, destroyDetachedWindows };
}

const stored = (b: Browser) => JSON.parse(b.localStorage.getItem('vorlane_auth') ?? 'null') as Record<string, unknown> | null;

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('first sign-in step', () => {
  it('opens the session and keeps, with remember me, the user name but never the password', async () => {
    const s = await freshSession({ 'POST api/auth/login': () => ({ body: signedIn() }) });
    await s.store.getState().login({ username: 'claire.martin', password: 'secret' }, true);

    const state = s.store.getState();
    expect(state).toMatchObject({ isAuthenticated: true, isLoading: false, token: 'bearer-1', error: null, rememberMe: true });
    expect(state.user).toMatchObject({ id: 'u-1', username: 'claire.martin', role: 'admin', customerName: 'Thermiservice Lyon' });
    expect(s.browser.sent[0]).toMatchObject({
      path: 'api/auth/login',
      headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
      body: { Email: 'claire.martin', Password: 'secret', RememberMachine: true },
    });
    expect(stored(s.browser)).toMatchObject({
      token: 'bearer-1',
      rememberMe: true,
      savedUsername: 'claire.martin',
      savedPassword: null,
      trustedDeviceToken: null,
    });
    expect(s.browser.localStorage.getItem('vorlane_auth')).not.toContain('secret');
    expect(console.warn).toHaveBeenCalledWith('WARNING: Password NOT saved in localStorage for security reasons');
    expect(s.startConnections).toHaveBeenCalledWith(0);
  });

  it('without remember me stores the session and no remembered name', async () => {
    const s = await freshSession({ 'POST api/auth/login': () => ({ body: signedIn() }) });
    await s.store.getState().login({ username: 'claire.martin', password: 'secret' });
    expect(stored(s.browser)).toMatchObject({ token: 'bearer-1', rememberMe: false, savedUsername: null, savedPassword: null });
    expect(s.store.getState().savedUsername).toBeNull();
  });

  it.each<[string, Route, string]>([
    ['an answer without user', () => ({ body: { token: 't', expires: inAnHour() } }), 'Authentication response missing user data'],
    ['a refusal', () => ({ status: 401, body: { message: 'Identifiant ou mot de passe incorrect' } }), 'Erreur HTTP 401'],
    ['an unreachable service', () => 'network-failure', "Le serveur n'est pas joignable."],
  ])('fails on %s and stores nothing', async (_name, route, message) => {
    const s = await freshSession({ 'POST api/auth/login': route });
    await s.store.getState().login({ username: 'x', password: 'y' }, true);
    expect(s.store.getState()).toMatchObject({ isAuthenticated: false, isLoading: false, user: null, token: null, error: message });
    expect(stored(s.browser)).toBeNull();
    expect(s.startConnections).not.toHaveBeenCalled();
  });

  it('sends the trusted-device token it was given the time before', async () => {
    const s = await freshSession({ 'POST api/auth/login': () => ({ body: signedIn({ trustedDeviceToken: 'device-9' }) }) });
    await s.store.getState().login({ username: 'claire.martin', password: 'p' }, true);
    expect(s.store.getState().trustedDeviceToken).toBe('device-9');
    await s.store.getState().login({ username: 'claire.martin', password: 'p' }, true);
    expect(s.browser.sent[1]!.body).toMatchObject({ TrustedDeviceToken: 'device-9' });
    // The browser never keeps it.
    expect(stored(s.browser)?.trustedDeviceToken).toBeNull();
  });
});

describe('client failures', () => {
  it('turns a network failure into the unreachable-server error', async () => {
    installBrowser({ 'POST api/auth/login': () => 'network-failure', 'GET api/customers': () => 'network-failure' });
    const { AuthApiClient } = await import('../api/AuthApiClient');
    const client = new AuthApiClient(() => AUTH_ROOT);
    for (const call of [() => client.connectFirstLogin('a', 'b', false), () => client.getAllCustomers('t')]) {
      await expect(call()).rejects.toMatchObject({
        name: 'ApiError',
        message: 'Failed to fetch',
        errorCode: 'LIB_ERR_NON_ASSIGNABLE_SERVER',
        details: "Le serveur n'est pas joignable.",
      });
    }
  });

  it('lets a two-factor step keep its own network failure', async () => {
    installBrowser({ 'POST api/auth/login/2fa': () => 'network-failure' });
    const { AuthApiClient } = await import('../api/AuthApiClient');
    await expect(new AuthApiClient(() => AUTH_ROOT).connectWith2Fa('123456', 't')).rejects.toBeInstanceOf(TypeError);
  });
});

describe('two-factor steps', () => {
  const verifyRoutes = (code: Route): Record<string, Route> => ({
    'POST api/auth/login': () => ({ body: { requiresTwoFactor: true, twoFactorToken: 'pending-1' } }),
    'POST api/auth/login/2fa': code,
  });

  it('asks for the code, refuses a wrong one as the unknown error, then signs in', async () => {
    let accept = false;
    const s = await freshSession(
      verifyRoutes(() => (accept ? { body: signedIn({ trustedDeviceToken: 'dev' }) } : { status: 401, body: { message: 'Invalid code' } })),
    );
    await s.store.getState().login({ username: 'julien.bernard', password: 'p' }, true);
    expect(s.store.getState()).toMatchObject({ twoFactorStep: 'verify', twoFactorToken: 'pending-1', isAuthenticated: false });
    expect(stored(s.browser)).toBeNull();

    await s.store.getState().submitTwoFactorCode('000000');
    expect(s.store.getState()).toMatchObject({
      twoFactorStep: 'verify',
      twoFactorError: 'Erreur de vérification du code',
      twoFactorErrorType: 'unknown',
      isLoading: false,
    });

    accept = true;
    await s.store.getState().submitTwoFactorCode('123456');
    const last = s.browser.sent.at(-1)!;
    expect(last).toMatchObject({ headers: { 'X-twofactor-token': 'pending-1' }, body: { code: '123456', RememberMachine: true } });
    expect(s.store.getState()).toMatchObject({ isAuthenticated: true, twoFactorStep: 'none', twoFactorToken: null, twoFactorError: null });
    expect(stored(s.browser)).toMatchObject({ savedUsername: 'julien.bernard', savedPassword: null });
    expect(s.startConnections).toHaveBeenCalledWith(500);
  });

  it('sets up the authenticator: the QR code, then the code of the set-up', async () => {
    const s = await freshSession({
      'POST api/auth/login': () => ({ body: { requiresTwoFactorSetup: true, twoFactorSetupToken: 'setup-1' } }),
      'POST api/auth/setup-2fa/initialize': (r) =>
        (r.body as { setupToken: string }).setupToken === 'setup-1'
          ? { body: { qrCodeBase64: 'iVBOR', sharedKey: 'abcd efgh', twoFactorToken: 'verify-1' } }
          : { status: 401 },
      'POST api/auth/setup-2fa/verify': (r) =>
        r.headers['X-twofactor-token'] === 'verify-1' && (r.body as { code: string }).code === '654321'
          ? { body: signedIn() }
          : { status: 401, body: { message: 'Invalid code' } },
    });
    await s.store.getState().login({ username: 'julien.bernard', password: 'p' });
    expect(s.store.getState()).toMatchObject({
      twoFactorStep: 'setup',
      qrCodeData: { qrCodeBase64: 'iVBOR', sharedKey: 'abcd efgh' },
      twoFactorToken: 'verify-1',
    });
    await s.store.getState().verifyTwoFactorSetup('111111');
    expect(s.store.getState()).toMatchObject({ twoFactorErrorType: 'unknown', twoFactorError: 'Erreur de vérification du code' });
    await s.store.getState().verifyTwoFactorSetup('654321');
    expect(s.store.getState()).toMatchObject({ isAuthenticated: true, qrCodeData: null, rememberMe: false });
  });

  it.each<[string, () => Record<string, unknown>, 'initializeTwoFactorSetup' | 'verifyTwoFactorSetup' | 'submitTwoFactorCode', string]>([
    ['set-up without its token', () => ({}), 'initializeTwoFactorSetup', 'Token de configuration 2FA manquant'],
    ['code without a two-factor token', () => ({}), 'submitTwoFactorCode', 'Session expirée, veuillez vous reconnecter'],
    ['set-up code without a token', () => ({}), 'verifyTwoFactorSetup', 'Session expirée, veuillez vous reconnecter'],
  ])('%s is an expired session', async (_name, extra, operation, message) => {
    const s = await freshSession({});
    s.store.setState(extra());
    await s.store.getState()[operation]('123456');
    expect(s.store.getState()).toMatchObject({ twoFactorError: message, twoFactorErrorType: 'expired_token' });
    expect(s.browser.sent).toEqual([]);
  });

  it('cancelling keeps the credentials of the step in memory', async () => {
    const s = await freshSession(verifyRoutes(() => ({ status: 401 })));
    await s.store.getState().login({ username: 'julien.bernard', password: 'p' });
    s.store.getState().cancelTwoFactor();
    expect(s.store.getState()).toMatchObject({ twoFactorStep: 'none', twoFactorToken: null, savedUsername: 'julien.bernard' });
  });
});

describe('stored session at start', () => {
  const user = { id: 'u-1', username: 'claire.martin', email: 'e', role: 'user', customerId: 'c', customerName: 'n', lastLogin: 'x' };
  const record = (extra: Record<string, unknown>) =>
    JSON.stringify({ user, token: 't', tokenExpires: inAnHour(), rememberMe: true, savedUsername: 'claire.martin', ...extra });

  it.each<[string, string | null, boolean]>([
    ['a valid session', record({}), true],
    ['an expiry that has passed', record({ tokenExpires: new Date(Date.now() - 1000).toISOString() }), false],
    ['no token', record({ token: null }), false],
    ['a user stored as the text "null"', record({ user: 'null' }), false],
    ['an unreadable expiry', record({ tokenExpires: 'soon' }), false],
    ['a malformed record', '{"user": ', false],
    ['no record', null, false],
  ])('%s', async (_name, text, restored) => {
    vi.resetModules();
    const b = installBrowser({});
    if (text !== null) b.localStorage.setItem('vorlane_auth', text);
    const lifecycle = await import('../sessionLifecycle');
    const startConnections = vi.fn();
    lifecycle.registerSessionLifecycle({ startConnections });
    const { useAuthStore } = await import('./useAuthStore');
    expect(useAuthStore.getState().isInitializing).toBe(true);
    await useAuthStore.getState().loadStoredAuth();
    const state = useAuthStore.getState();
    expect(state.isInitializing).toBe(false);
    expect(state.isAuthenticated).toBe(restored);
    expect(state.token !== null).toBe(restored);
    expect(startConnections).toHaveBeenCalledTimes(restored ? 1 : 0);
    // The remembered name is read even when the session is not restored.
    if (text?.startsWith('{"user": ') === false) expect(state.savedUsername).toBe('claire.martin');
  });

  it('a session whose expiry is exactly now is not restored', async () => {
    const { isStoredSessionValid } = await import('./isStoredSessionValid');
    const now = Date.parse('2026-12-16T10:00:00Z');
    const data = { user: user as never, token: 't', tokenExpires: '2026-12-16T10:00:00Z', rememberMe: false, savedUsername: null, savedPassword: null, trustedDeviceToken: null };
    expect(isStoredSessionValid(data, now)).toBe(false);
    expect(isStoredSessionValid(data, now - 1)).toBe(true);
  });
});

describe('automatic sign-in and sign-out', () => {
  it('makes one attempt with remembered name and password, none after a sign-out reload', async () => {
    const s = await freshSession({ 'POST api/auth/login': () => ({ body: signedIn() }) });
    s.store.setState({ rememberMe: true, savedUsername: 'claire.martin', savedPassword: 'from-the-vault' });
    s.browser.sessionStorage.setItem('vorlane-logout', '1');
    await s.store.getState().autoLogin();
    expect(s.browser.sent).toEqual([]);
    expect(s.browser.sessionStorage.getItem('vorlane-logout')).toBeNull();
    await s.store.getState().autoLogin();
    expect(s.browser.sent).toHaveLength(1);
    expect(s.store.getState().isAuthenticated).toBe(true);
  });

  it('does nothing in a browser, where no password is remembered', async () => {
    const s = await freshSession({});
    s.browser.localStorage.setItem('vorlane_auth', JSON.stringify({ rememberMe: true, savedUsername: 'claire.martin', savedPassword: 'x' }));
    await s.store.getState().loadStoredAuth();
    // Even a password written there by hand is never read back from browser storage.
    expect(s.store.getState()).toMatchObject({ rememberMe: true, savedUsername: 'claire.martin', savedPassword: null });
    await s.store.getState().autoLogin();
    expect(s.browser.sent).toEqual([]);
  });

  it('signs out once even when the hubs closing call logout again', async () => {
    const s = await freshSession({ 'POST api/auth/login': () => ({ body: signedIn() }) });
    await s.store.getState().login({ username: 'claire.martin', password: 'p' }, true);
    let reentered: Promise<void> | undefined;
    s.releaseLeadership.mockImplementation(() => {
      reentered = s.store.getState().logout();
    });
    const first = s.store.getState().logout();
    await first;
    await reentered;
    expect(s.releaseLeadership).toHaveBeenCalledTimes(1);
    expect(s.destroyDetachedWindows).toHaveBeenCalledTimes(1);
    expect(s.reload).toHaveBeenCalledTimes(1);
    expect(s.browser.sessionStorage.getItem('vorlane-logout')).toBe('1');
    expect(stored(s.browser)).toMatchObject({ user: null, token: null, tokenExpires: null, savedUsername: 'claire.martin', rememberMe: true });
  });
});

describe('password reset', () => {
  it.each<[string, Route, Record<string, unknown>]>([
    ['success', () => ({ body: { message: 'ok' } }), { forgotPasswordStep: 'success', forgotPasswordEmail: 'a@b.fr', forgotPasswordError: null }],
    ['a refusal with a message', () => ({ status: 400, body: { message: 'Adresse email requise' } }), { forgotPasswordStep: 'request', forgotPasswordError: 'Adresse email requise' }],
    ['a refusal without one', () => ({ status: 500, body: [] }), { forgotPasswordStep: 'request', forgotPasswordError: 'Erreur HTTP 500' }],
    ['an unreachable service', () => 'network-failure', { forgotPasswordStep: 'request', forgotPasswordError: "Le serveur n'est pas joignable." }],
  ])('%s', async (_name, route, expected) => {
    const s = await freshSession({ 'POST api/users/forgot-password': route });
    s.store.getState().startForgotPassword();
    await s.store.getState().requestPasswordReset('a@b.fr');
    expect(s.store.getState()).toMatchObject({ ...expected, forgotPasswordLoading: false });
    s.store.getState().cancelForgotPassword();
    expect(s.store.getState()).toMatchObject({ forgotPasswordStep: 'none', forgotPasswordEmail: null, forgotPasswordError: null });
  });
});

describe('customer switch', () => {
  it('rewrites the session keys only, then reloads', async () => {
    const s = await freshSession({
      'POST api/auth/login': () => ({ body: signedIn() }),
      'POST api/auth/switch-customer': (r) =>
        r.headers.Authorization === 'Bearer bearer-1'
          ? { body: { user: { ...SERVER_USER, customerId: 'c-2', customerName: 'Climatech' }, token: 'bearer-2', expires: inAnHour() } }
          : { status: 401 },
    });
    await s.store.getState().login({ username: 'claire.martin', password: 'p' }, true);
    await s.store.getState().switchCustomer('c-2');
    expect(s.browser.sent.at(-1)!.body).toEqual({ customerId: 'c-2' });
    expect(stored(s.browser)).toMatchObject({ token: 'bearer-2', user: { customerId: 'c-2' }, savedUsername: 'claire.martin', rememberMe: true });
    expect(s.reload).toHaveBeenCalledTimes(1);
  });

  it('refuses an answer without user', async () => {
    const s = await freshSession({ 'POST api/auth/switch-customer': () => ({ body: { token: 'x' } }) });
    s.store.setState({ token: 'bearer-1' });
    await expect(s.store.getState().switchCustomer('c-2')).rejects.toThrow('Switch customer response missing user data');
    expect(s.reload).not.toHaveBeenCalled();
  });
});

describe('inside the desktop shell', () => {
  it('remembers the password in the vault: the next start signs in by itself, also after a sign-out', async () => {
    const { fakeShell } = await import('../testing');
    const shell = fakeShell();
    const start = async () => {
      vi.resetModules();
      shell.restart();
      const b = installBrowser({ 'POST api/auth/login': () => ({ body: signedIn({ trustedDeviceToken: 'dev-7' }) }) });
      vi.stubGlobal('window', { ...(globalThis.window as object), __VORLANE__: shell.bridge() });
      (await import('../../../config/serviceRoots')).setServiceRoots({ authApiUrl: AUTH_ROOT });
      const lifecycle = await import('../sessionLifecycle');
      lifecycle.registerSessionLifecycle({ startConnections: vi.fn(), reload: vi.fn(), releaseLeadership: vi.fn(), destroyDetachedWindows: vi.fn() });
      const { useAuthStore } = await import('./useAuthStore');
      return { b, store: useAuthStore };
    };

    const first = await start();
    await first.store.getState().login({ username: 'claire.martin', password: 'secret' }, true);
    expect(first.store.getState().isAuthenticated).toBe(true);
    await first.store.getState().logout();

    // The page reloaded by the sign-out does not sign in again at once...
    const second = await start();
    second.b.sessionStorage.setItem('vorlane-logout', '1');
    await second.store.getState().loadStoredAuth();
    expect(second.store.getState()).toMatchObject({ isAuthenticated: false, savedPassword: 'secret', trustedDeviceToken: 'dev-7' });
    await second.store.getState().autoLogin();
    expect(second.b.sent).toEqual([]);

    // ...the next start does, with the remembered device.
    const third = await start();
    await third.store.getState().loadStoredAuth();
    await third.store.getState().autoLogin();
    expect(third.b.sent[0]!.body).toEqual({ Email: 'claire.martin', Password: 'secret', RememberMachine: true, TrustedDeviceToken: 'dev-7' });
    expect(third.store.getState().isAuthenticated).toBe(true);
  });
});
