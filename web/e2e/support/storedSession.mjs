// The session a signed-in page restores at its start: written into the origin's local storage
// as the context's first page of the origin starts, so that page starts signed in. Plain JavaScript
// (typed beside it) so that the end-to-end checks and the page benchmarks, which are Node
// scripts, write the same record.

/**
 * Signs `email` in through the authentication server's own route (not the page) and answers
 * what it answered; a refused sign-in throws, so a test never goes on signed out.
 */
export async function signInThroughServer(authApiUrl, email, password) {
  const login = await fetch(`${authApiUrl}api/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ Email: email, Password: password, RememberMachine: false }),
  });
  if (login.status !== 200) throw new Error(`sign-in of ${email}: ${login.status}`);
  return login.json();
}

/** The record the page keeps under "vorlane_auth" for a sign-in's answer, valid for an hour. */
// The page's role of the server's, as the page maps it at a sign-in of its own.
const PAGE_ROLES = { SuperAdmin: 'superadmin', Admin: 'admin', Service: 'service', User: 'user', Support: 'support' };

export function storedAuth(signedIn) {
  const u = signedIn.user;
  return {
    user: { id: u.id, username: u.userName, email: u.email ?? '', role: PAGE_ROLES[u.role] ?? 'user', customerId: u.customerId, customerName: u.customerName, lastLogin: null },
    token: signedIn.token,
    tokenExpires: new Date(Date.now() + 3_600_000).toISOString(),
    rememberMe: false,
    savedUsername: null,
    savedPassword: null,
    trustedDeviceToken: null,
  };
}

/**
 * Has the context's first page of `origin` start signed in: the session is written into the
 * origin's local storage by an init script, before any of the page's own scripts run, instead
 * of through a throwaway page (a renderer and a document of their own for each context). A
 * cookie set for this context alone marks the first document; the script takes it away as it
 * writes, so a page opened or reloaded later (after a sign-out, say) finds the storage as the
 * application left it. `gotoOptions` is no longer used. Answers the init script's handle
 * (its `dispose()` takes the script away).
 */
export async function storeSession(context, origin, signedIn, gotoOptions) {
  void gotoOptions;
  const marker = `vorlane_e2e_session_${Math.random().toString(36).slice(2)}`;
  await context.addCookies([{ name: marker, value: '1', url: origin }]);
  return context.addInitScript(
    ([pageOrigin, name, stored]) => {
      if (location.origin !== pageOrigin) return;
      try {
        if (!document.cookie.split('; ').includes(`${name}=1`)) return;
        document.cookie = `${name}=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/`;
      } catch {
        return;
      }
      localStorage.setItem('vorlane_auth', JSON.stringify(stored));
    },
    [origin, marker, storedAuth(signedIn)],
  );
}
