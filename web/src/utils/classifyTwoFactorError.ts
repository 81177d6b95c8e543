import type { TwoFactorError } from './twoFactorError';

const has = (text: string, words: readonly string[]) => words.some((w) => text.includes(w));

/** The message and type shown for a failed two-factor step; the first matching test wins. */
export function classifyTwoFactorError(error: unknown): TwoFactorError {
  const text = error instanceof Error ? error.message.toLowerCase() : '';
  if (has(text, ['invalid', 'incorrect', 'wrong'])) return { message: 'Code invalide', type: 'invalid_code' };
  if (has(text, ['expired', 'timeout', 'session']))
    return { message: 'Session expirée, veuillez vous reconnecter', type: 'expired_token' };
  if (has(text, ['too many', 'attempts', 'locked']))
    return { message: 'Trop de tentatives, veuillez réessayer plus tard', type: 'too_many_attempts' };
  return { message: 'Erreur de vérification du code', type: 'unknown' };
}
