// The single place that calls the core's operations and reads their answers.
import { CoreError, type CoreErrorCode } from './CoreError';
import type { CoreModule } from './coreModule';
import type { ReceivedAnswer } from './coreTypes';
import { parseReceivedAnswer } from './parseReceivedAnswer';

type Answer<T> = { ok: true; value: T } | { ok: false; error: { code: CoreErrorCode; message: string } };

let current: CoreModule | undefined;

/** Makes a loaded module the one every call goes to (loadCore() in the page, Node in tests). */
export function attachCore(module: CoreModule): void {
  current = module;
}

/**
 * Calls an operation with its arguments and returns its value. The caller names the value's
 * type: the core's answer is not checked beyond `ok`.
 */
export function callCore<T>(op: string, ...args: unknown[]): T {
  if (current === undefined) throw new CoreError('FAILED_PRECONDITION', `core not loaded (calling ${op})`);
  return valueOf<T>(current.call(op, JSON.stringify(args)));
}

/** The value of an operation's answer text; its error thrown as a CoreError. */
function valueOf<T>(text: string): T {
  const answer = JSON.parse(text) as Answer<T>;
  if (!answer.ok) throw new CoreError(answer.error.code, answer.error.message);
  return answer.value;
}

/**
 * Calls an operation whose last argument is a server's answer. A page of records is hundreds
 * of kilobytes: its body goes to the core as the bytes received, never parsed and written
 * again here (a core without that entry point gets the parsed answer).
 */
export function callCoreWithAnswer<T>(op: string, args: unknown[], answer: ReceivedAnswer): T {
  if (current === undefined) throw new CoreError('FAILED_PRECONDITION', `core not loaded (calling ${op})`);
  if ('error' in answer || current.callWithAnswerBody === undefined) return callCore<T>(op, ...args, parseReceivedAnswer(answer));
  return valueOf<T>(current.callWithAnswerBody(op, JSON.stringify([...args, { status: answer.status }]), answer.bytes));
}

/** The stores' changes since the last call, as the binding writes them (JSON text). */
export function takeCoreChangesText(): string {
  if (current === undefined) throw new CoreError('FAILED_PRECONDITION', 'core not loaded (taking changes)');
  return current.takeChanges();
}

/** This window's stores as a starting detached window takes them over (bytes, read by its core). */
export function buildCoreWindowSnapshot(): Uint8Array {
  if (current?.buildWindowSnapshotBytes === undefined) throw new CoreError('FAILED_PRECONDITION', 'core not loaded (building a window snapshot)');
  return current.buildWindowSnapshotBytes();
}

/** Applies the bytes of another window's snapshot to this window's stores. */
export function applyCoreWindowSnapshot(bytes: Uint8Array): void {
  if (current?.applyWindowSnapshotBytes === undefined) throw new CoreError('FAILED_PRECONDITION', 'core not loaded (applying a window snapshot)');
  valueOf<null>(current.applyWindowSnapshotBytes(bytes));
}

/** Whether a core module is attached. */
export function isCoreAttached(): boolean {
  return current !== undefined;
}
