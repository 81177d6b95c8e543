import type { PrintSnapshot } from './PrintSnapshot';

/** What goes over the print channel. */
export type PrintMessage =
  | { type: 'print-host-ready' }
  | { type: 'print-job'; jobId: string; parts: PrintSnapshot }
  | { type: 'print-job-rendered'; jobId: string }
  | { type: 'print-job-error'; jobId: string; error: string };

/** The message's type when it is an object with a text `type`. */
export function printMessageType(data: unknown): string | null {
  if (typeof data !== 'object' || data === null) return null;
  const type = (data as { type?: unknown }).type;
  return typeof type === 'string' ? type : null;
}
