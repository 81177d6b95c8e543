// The session a signed-in page restores at its start: written into the origin's local storage
// by a throwaway page, so each page the context opens next starts signed in.
import type { BrowserContext } from 'playwright-core';

/** What the authentication server answers a sign-in. */
export interface SignedIn {
  token: string;
  user: { id: string; userName: string; email?: string; customerId: string; customerName: string };
}

export async function storeSession(context: BrowserContext, origin: string, signedIn: SignedIn): Promise<void> {
  const first = await context.newPage();
  await first.goto(`${origin}/e2e/harness/dataLayer.html`);
  const u = signedIn.user;
  await first.evaluate((stored) => localStorage.setItem('vorlane_auth', JSON.stringify(stored)), {
    user: { id: u.id, username: u.userName, email: u.email ?? '', role: 'User', customerId: u.customerId, customerName: u.customerName, lastLogin: null },
    token: signedIn.token,
    tokenExpires: new Date(Date.now() + 3_600_000).toISOString(),
    rememberMe: false,
    savedUsername: null,
    savedPassword: null,
    trustedDeviceToken: null,
  });
  await first.close();
}
