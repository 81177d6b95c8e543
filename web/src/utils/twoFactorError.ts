export type TwoFactorErrorType = 'invalid_code' | 'expired_token' | 'too_many_attempts' | 'unknown';

/** A failed two-factor step as the page shows it. */
export interface TwoFactorError {
  message: string;
  type: TwoFactorErrorType;
}
