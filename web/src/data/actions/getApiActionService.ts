import { BUSINESS_API_URL } from '../../config/serviceRoots';
import { missingTokenError } from '../transport/missingTokenError';
import { sessionLink } from '../transport/sessionLink';
import { ApiActionService } from './ApiActionService';

/** A client for the signed-in session; throws "Token d'authentification manquant" without one. */
export function getApiActionService(): ApiActionService {
  const token = sessionLink.accessToken();
  if (token === null) throw missingTokenError();
  return new ApiActionService(token, BUSINESS_API_URL);
}
