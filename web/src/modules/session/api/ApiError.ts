/** The error of a service that cannot be reached. */
export class ApiError extends Error {
  constructor(
    message: string,
    readonly errorCode: string,
    readonly details: string,
  ) {
    super(message);
  }
}
// On the prototype, so that the stack text printed in the console already names it.
Object.defineProperty(ApiError.prototype, 'name', { value: 'ApiError' });
