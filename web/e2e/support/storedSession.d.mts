import type { BrowserContext, Disposable } from 'playwright-core';

/** What the authentication server answers a sign-in. */
export interface SignedIn {
  token: string;
  user: { id: string; userName: string; email?: string; customerId: string; customerName: string };
}

export function signInThroughServer(authApiUrl: string, email: string, password: string): Promise<SignedIn>;
export function storedAuth(signedIn: SignedIn): Record<string, unknown>;
export function storeSession(context: BrowserContext, origin: string, signedIn: SignedIn, gotoOptions?: { timeout?: number }): Promise<Disposable>;
