import { AUTH_API_URL } from '../../../config/serviceRoots';
import { ApiError } from './ApiError';
import type { Customer, CustomerSwitchAnswer, LoginAnswer, TwoFactorSetupAnswer } from './types';

export const UNREACHABLE_SERVER_CODE = 'LIB_ERR_NON_ASSIGNABLE_SERVER';
const UNREACHABLE_SERVER_DETAILS = "Le serveur n'est pas joignable.";

interface Call {
  method: 'GET' | 'POST';
  path: string;
  body?: unknown;
  headers?: Record<string, string>;
  accept?: boolean;
  /** Network failures become the unreachable-server error (the two-factor steps keep theirs). */
  unreachableAsApiError?: boolean;
}

/** The authentication service's REST routes, appended to its root. */
export class AuthApiClient {
  constructor(private readonly root: () => string = () => AUTH_API_URL) {}

  private async send({ method, path, body, headers = {}, accept, unreachableAsApiError = true }: Call): Promise<Response> {
    const all: Record<string, string> = { 'Content-Type': 'application/json', ...headers };
    if (accept) all.Accept = 'application/json';
    try {
      return await fetch(`${this.root()}${path}`, {
        method,
        headers: all,
        body: body === undefined ? undefined : JSON.stringify(body),
      });
    } catch (error) {
      if (!unreachableAsApiError) throw error;
      const message = error instanceof Error ? error.message : String(error);
      throw new ApiError(message, UNREACHABLE_SERVER_CODE, UNREACHABLE_SERVER_DETAILS);
    }
  }

  private static async json<T>(response: Response): Promise<T> {
    if (!response.ok) throw new Error(`Erreur HTTP ${response.status}`);
    return (await response.json()) as T;
  }

  async connectFirstLogin(email: string, password: string, rememberMachine: boolean, trustedDeviceToken?: string | null): Promise<LoginAnswer> {
    const body: Record<string, unknown> = { Email: email, Password: password, RememberMachine: rememberMachine };
    if (trustedDeviceToken) body.TrustedDeviceToken = trustedDeviceToken;
    return AuthApiClient.json(await this.send({ method: 'POST', path: 'api/auth/login', body, accept: true }));
  }

  async initialize2Fa(setupToken: string): Promise<TwoFactorSetupAnswer> {
    return AuthApiClient.json(
      await this.send({ method: 'POST', path: 'api/auth/setup-2fa/initialize', body: { setupToken }, unreachableAsApiError: false }),
    );
  }

  async verify2FaCode(code: string, twoFactorToken: string): Promise<LoginAnswer> {
    return AuthApiClient.json(
      await this.send({
        method: 'POST',
        path: 'api/auth/setup-2fa/verify',
        body: { code },
        headers: { 'X-twofactor-token': twoFactorToken },
        unreachableAsApiError: false,
      }),
    );
  }

  /** Read as JSON whatever the status: a refusal carries no `user` and fails where the answer is used. */
  async connectWith2Fa(code: string, twoFactorToken: string, rememberMachine = false): Promise<LoginAnswer> {
    const response = await this.send({
      method: 'POST',
      path: 'api/auth/login/2fa',
      body: { code, RememberMachine: rememberMachine },
      headers: { 'X-twofactor-token': twoFactorToken },
      unreachableAsApiError: false,
    });
    return (await response.json()) as LoginAnswer;
  }

  async requestPasswordReset(email: string): Promise<void> {
    const response = await this.send({ method: 'POST', path: 'api/users/forgot-password', body: { Email: email }, accept: true });
    if (response.ok) return;
    let message: unknown;
    try {
      message = ((await response.json()) as { message?: unknown } | null)?.message;
    } catch {
      message = undefined;
    }
    throw new Error(typeof message === 'string' ? message : `Erreur HTTP ${response.status}`);
  }

  async getAllCustomers(token: string): Promise<Customer[]> {
    return AuthApiClient.json(
      await this.send({ method: 'GET', path: 'api/customers', headers: { Authorization: `Bearer ${token}` } }),
    );
  }

  async switchCustomer(customerId: string, token: string): Promise<CustomerSwitchAnswer> {
    return AuthApiClient.json(
      await this.send({
        method: 'POST',
        path: 'api/auth/switch-customer',
        body: { customerId },
        headers: { Authorization: `Bearer ${token}` },
      }),
    );
  }
}
