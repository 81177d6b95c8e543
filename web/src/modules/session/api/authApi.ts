import { AuthApiClient } from './AuthApiClient';

/** The page's one client of the authentication service. */
export const authApi = new AuthApiClient();
