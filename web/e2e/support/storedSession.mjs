// The session a signed-in page restores at its start: written into the origin's local storage
// by a throwaway page, so each page the context opens next starts signed in. Plain JavaScript
// (typed beside it) so that the end-to-end checks and the page benchmarks, which are Node
// scripts, write the same record.

/** The record the page keeps under "vorlane_auth" for a sign-in's answer, valid for an hour. */
export function storedAuth(signedIn) {
  const u = signedIn.user;
  return {
    user: { id: u.id, username: u.userName, email: u.email ?? '', role: 'User', customerId: u.customerId, customerName: u.customerName, lastLogin: null },
    token: signedIn.token,
    tokenExpires: new Date(Date.now() + 3_600_000).toISOString(),
    rememberMe: false,
    savedUsername: null,
    savedPassword: null,
    trustedDeviceToken: null,
  };
}

export async function storeSession(context, origin, signedIn, gotoOptions) {
  const first = await context.newPage();
  await first.goto(`${origin}/e2e/harness/dataLayer.html`, gotoOptions);
  await first.evaluate((stored) => localStorage.setItem('vorlane_auth', JSON.stringify(stored)), storedAuth(signedIn));
  await first.close();
}
