// The shape of the Emscripten module that the core's binding exports. Values cross as JSON
// texts; callCore() is the one place that reads the answers.
export interface CoreModule {
  /** Answers {"ok":true,"value":...} or {"ok":false,"error":{"code","message"}}. */
  call(op: string, argsJson: string): string;
  /** `call` with the arguments' JSON as UTF-8 bytes (the glue copies them at once). */
  callWithArgBytes?(op: string, argsJson: Uint8Array): string;
  /** How many console messages wait to be taken; -1 before the core is made. */
  consoleMessageCount?(): number;
  /**
   * `call` for an operation whose last argument is a server answer ({status}), the answer's
   * body given as the bytes received: the core parses them itself (left out when not JSON).
   */
  callWithAnswerBody?(op: string, argsJson: string, body: Uint8Array): string;
  /**
   * The changing calls: `call`, `callWithArgBytes` and `callWithAnswerBody` with the page's
   * clock (UTC milliseconds, offset in minutes) set first, answering also the stores' changes
   * and the console's count: {ok, value | error, changes: {stores, messages, events}, console}.
   */
  callChanging?(op: string, argsJson: string, nowMs: number, utcOffsetMinutes: number): string;
  callChangingWithArgBytes?(op: string, argsJson: Uint8Array, nowMs: number, utcOffsetMinutes: number): string;
  callChangingWithAnswerBody?(op: string, argsJson: string, body: Uint8Array, nowMs: number, utcOffsetMinutes: number): string;
  /** corectl's line protocol, used by the golden scripts. */
  corectlLine(line: string): string;
  resetSession(): void;
  /** What the stores changed since the last call: {stores: [deltas], messages, events}. */
  takeChanges(): string;
  /** The window snapshot in its byte form (the page passes it on untouched). */
  buildWindowSnapshotBytes?(): Uint8Array;
  /** Applies a window snapshot's bytes; answers as `call` does. */
  applyWindowSnapshotBytes?(bytes: Uint8Array): string;
}

/**
 * The generated loader: given the .wasm bytes (Node, tests), or a hook that instantiates the
 * module itself with the loader's imports (the page, over a module compiled while it downloaded).
 */
export type CoreFactory = (
  options:
    | { wasmBinary: ArrayBuffer | Uint8Array }
    | { instantiateWasm: (imports: WebAssembly.Imports, done: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) => object },
) => Promise<CoreModule>;
