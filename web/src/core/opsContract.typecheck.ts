// Kept for the type check, never run: the typed module refuses each of these calls. Were an
// operation offered untyped or its signature loosened, an expectation below would go unused
// and the type check would fail here.
import * as coreOps from './ops.generated';

const answer = { status: 200, bytes: new Uint8Array() };

export function refusedCalls(): string {
  // @ts-expect-error an operation that is not registered
  coreOps.finishGetAlll('quotation', 1, answer);
  // @ts-expect-error a ticket is a number
  coreOps.finishGetAll('quotation', '1', answer);
  // @ts-expect-error the answer is a page's end, not a text
  const read: string = coreOps.finishGetAll('quotation', 1, answer);
  return read;
}
