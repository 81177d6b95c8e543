// The single place that calls the core's operations and reads their answers.
import { CoreError, type CoreErrorCode } from './CoreError';
import type { CoreModule } from './coreModule';
import type { CoreChanges, ReceivedAnswer } from './coreTypes';
import { parseReceivedAnswer } from './parseReceivedAnswer';

type Answer<T> = { ok: true; value: T } | { ok: false; error: { code: CoreErrorCode; message: string } };
/** A changing call's answer: also the stores' changes and the console's count. */
type ChangingAnswer<T> = Answer<T> & { changes: CoreChanges; console: number };

let current: CoreModule | undefined;

/** The changes answered by the calls of the innermost changing scope, in order; null outside one. */
let collected: CoreChanges[] | null = null;
/** The console's count the last call answered, when that call was a changing one. */
let answeredConsoleCount: number | undefined;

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

/**
 * Runs `run`, whose calls change the stores, as one changing scope: each of its calls carries
 * the page's clock and answers the changes it made, so an edit crosses into the core once (it
 * used to cross for the clock, the edit, the changes and the console's count). `apply` gets
 * the changes in order when `run` ends, failed or not; a scope that called nothing takes what
 * earlier calls left, as a call would have. Scopes nest: each applies its own.
 */
export function collectCoreChanges<T>(run: () => T, apply: (changes: readonly CoreChanges[]) => void): T {
  const outer = collected;
  const mine: CoreChanges[] = [];
  collected = mine;
  try {
    return run();
  } finally {
    collected = outer;
    if (mine.length === 0 && current !== undefined) mine.push(JSON.parse(takeCoreChangesText()) as CoreChanges);
    apply(mine);
  }
}

/**
 * The arguments without the optional ones left out at the end: a typed function passes every
 * parameter, and JSON would turn a left-out one into null, which an operation may read as a
 * value given (an absent argument and null are not the same to every operation).
 */
function withoutTrailingUndefined(args: readonly unknown[]): readonly unknown[] {
  let end = args.length;
  while (end > 0 && args[end - 1] === undefined) end -= 1;
  return end === args.length ? args : args.slice(0, end);
}

/** The clock a changing call carries: the page's, as the core reads no clock of its own. */
function clockNow(): [nowMs: number, utcOffsetMinutes: number] {
  const now = new Date();
  return [now.getTime(), -now.getTimezoneOffset()];
}

/** `callCore` with the arguments as one array (the typed module's road). */
export function invokeCore<T>(op: string, args: readonly unknown[]): T {
  if (current === undefined) throw new CoreError('FAILED_PRECONDITION', `core not loaded (calling ${op})`);
  const argsJson = JSON.stringify(withoutTrailingUndefined(args));
  const bytes = argsJson.length >= ARG_BYTES_FROM && current.callWithArgBytes !== undefined;
  if (collected !== null && current.callChanging !== undefined && current.callChangingWithArgBytes !== undefined) {
    const [nowMs, offset] = clockNow();
    return changingValueOf<T>(
      bytes ? current.callChangingWithArgBytes(op, encoder.encode(argsJson), nowMs, offset) : current.callChanging(op, argsJson, nowMs, offset),
    );
  }
  return valueOf<T>(bytes ? current.callWithArgBytes!(op, encoder.encode(argsJson)) : current.call(op, argsJson));
}

/** The value of an operation's answer text; its error thrown as a CoreError. */
function valueOf<T>(text: string): T {
  answeredConsoleCount = undefined;
  const answer = JSON.parse(text) as Answer<T>;
  if (!answer.ok) throw new CoreError(answer.error.code, answer.error.message);
  return answer.value;
}

/** `valueOf` for a changing call: its changes go to the scope, its console count is kept. */
function changingValueOf<T>(text: string): T {
  const answer = JSON.parse(text) as ChangingAnswer<T>;
  collected?.push(answer.changes);
  answeredConsoleCount = answer.console;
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
  const argsJson = JSON.stringify([...args, { status: answer.status }]);
  if (collected !== null && current.callChangingWithAnswerBody !== undefined) {
    const [nowMs, offset] = clockNow();
    return changingValueOf<T>(current.callChangingWithAnswerBody(op, argsJson, answer.bytes, nowMs, offset));
  }
  return valueOf<T>(current.callWithAnswerBody(op, argsJson, answer.bytes));
}

/**
 * How many console messages the core holds for the page: 0 spares the call that takes them;
 * -1 when the core cannot tell (not made yet, or a module without the count).
 */
export function coreConsoleMessageCount(): number {
  // A changing call answered it: no crossing to ask again.
  if (answeredConsoleCount !== undefined) return answeredConsoleCount;
  return current?.consoleMessageCount?.() ?? -1;
}

/** The stores' changes since the last call, as the binding writes them (JSON text). */
export function takeCoreChangesText(): string {
  if (current === undefined) throw new CoreError('FAILED_PRECONDITION', 'core not loaded (taking changes)');
  answeredConsoleCount = undefined;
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
