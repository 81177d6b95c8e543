/** The error of a service that cannot be reached. */
export class ApiError extends Error {
  override readonly name = 'ApiError';
  constructor(
    message: string,
    readonly errorCode: string,
    readonly details: string,
  ) {
    super(message);
  }
}
