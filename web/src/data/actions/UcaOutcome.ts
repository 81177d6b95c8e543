/** What a server operation ended with, as the screens report it. */
export type UcaOutcome =
  | { outcome: 'ok'; data: unknown }
  | { outcome: 'not-implemented' }
  | { outcome: 'rejected'; errorCode: string | null; status: number };

/** The raw answer of an action route. */
export interface ActionAnswer {
  ok: boolean;
  status: number;
  data: unknown;
  errorCode: string | null;
  /** The body of a refusal (an object), which some screens read beyond its code. */
  refusal?: Record<string, unknown> | null;
}
