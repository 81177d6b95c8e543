// The single place that calls the core's operations and reads their answers.
import { CoreError, type CoreErrorCode } from './CoreError';
import type { CoreModule } from './coreModule';
import type { ReceivedAnswer } from './coreTypes';
import { parseReceivedAnswer } from './parseReceivedAnswer';

type Answer<T> = { ok: true; value: T } | { ok: false; error: { code: CoreErrorCode; message: string } };

let current: CoreModule | undefined;

/**
 * From this many characters of arguments, they go to the core as the bytes the browser's
 * TextEncoder writes: a string handed to the binding is measured and copied character by
 * character in JavaScript. Below it the string costs about as much or less
 * (bench/call_core_args_bench.mjs: a third faster from 1 kB, 2 to 9 times from 4 kB).
 */
const ARG_BYTES_FROM = 512;
const encoder = new TextEncoder();

/** Makes a loaded module the one every call goes to (loadCore() in the page, Node in tests). */
export function attachCore(module: CoreModule): void {
  current = module;
}

/** Tests that share one module graph: no core attached, as before the page loads one. */
export function detachCore(): void {
  current = undefined;
}

/**
 * Calls an operation with its arguments and returns its value. The caller names the value's
 * type: the core's answer is not checked beyond `ok`. Outside this folder the page calls the
 * typed functions of ops.generated.ts, which name each operation and its types once.
 */
export function callCore<T>(op: string, ...args: unknown[]): T {
  return invokeCore<T>(op, args);
}

/** `callCore` with the arguments as one array (the typed module's road). */
export function invokeCore<T>(op: string, args: readonly unknown[]): T {
  if (current === undefined) throw new CoreError('FAILED_PRECONDITION', `core not loaded (calling ${op})`);
  const argsJson = JSON.stringify(args);
  if (argsJson.length < ARG_BYTES_FROM || current.callWithArgBytes === undefined) return valueOf<T>(current.call(op, argsJson));
  return valueOf<T>(current.callWithArgBytes(op, encoder.encode(argsJson)));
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
export function callCoreWithAnswer<T>(op: string, args: readonly unknown[], answer: ReceivedAnswer): T {
  return invokeCoreWithAnswer<T>(op, args, answer);
}

/** `callCoreWithAnswer` under the typed module's name. */
export function invokeCoreWithAnswer<T>(op: string, args: readonly unknown[], answer: ReceivedAnswer): T {
  if (current === undefined) throw new CoreError('FAILED_PRECONDITION', `core not loaded (calling ${op})`);
  if ('error' in answer || current.callWithAnswerBody === undefined) return invokeCore<T>(op, [...args, parseReceivedAnswer(answer)]);
  return valueOf<T>(current.callWithAnswerBody(op, JSON.stringify([...args, { status: answer.status }]), answer.bytes));
}

/**
 * How many console messages the core holds for the page: 0 spares the call that takes them;
 * -1 when the core cannot tell (not made yet, or a module without the count).
 */
export function coreConsoleMessageCount(): number {
  return current?.consoleMessageCount?.() ?? -1;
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
