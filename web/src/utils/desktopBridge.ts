import type { BridgeCommands } from '../generated/bridgeCommands';

/** A command of the desktop host, as its manifest (desktop/commands.json) lists it. */
export type BridgeCommand = keyof BridgeCommands;
/** What the command reads. */
export type BridgeArgs<C extends BridgeCommand> = BridgeCommands[C]['args'];
/** What the command answers. */
export type BridgeAnswer<C extends BridgeCommand> = BridgeCommands[C]['answer'];
/** The arguments of a call: optional when the command needs none. */
export type BridgeInvokeArgs<C extends BridgeCommand> =
  Record<string, never> extends BridgeArgs<C> ? [args?: BridgeArgs<C>] : [args: BridgeArgs<C>];

/** The bridge's calls: a command of the manifest with its arguments, answered with its type. */
export type BridgeInvoke = <C extends BridgeCommand>(cmd: C, ...args: BridgeInvokeArgs<C>) => Promise<BridgeAnswer<C>>;

/** What the desktop shell puts on the page as `window.__VORLANE__`. */
export interface DesktopBridge {
  /** The label of this window: "main", "detached-<n>" or "print-host". */
  readonly label: unknown;
  /** Runs a shell command; answers the command's JSON value, refuses with the error text. */
  invoke<C extends BridgeCommand>(cmd: C, ...args: BridgeInvokeArgs<C>): Promise<BridgeAnswer<C>>;
  listen(event: string, fn: (e: { event: string; windowLabel: string; payload: unknown }) => void): Promise<() => Promise<unknown>>;
  emit(event: string, payload?: unknown): Promise<unknown>;
  emitTo(target: string, event: string, payload?: unknown): Promise<unknown>;
}
