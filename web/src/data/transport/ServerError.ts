/** A non-2xx answer of the business server: its message (for a batch, the gathered text of
 * every refusal) and its type ("BatchError" by default for create and change batches). */
export class ServerError extends Error {
  readonly exceptionType: string;

  constructor(message: string, exceptionType: string) {
    super(message);
    this.name = 'ServerError';
    this.exceptionType = exceptionType;
  }
}
