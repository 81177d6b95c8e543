// A stand-in for the desktop shell's bridge, installed in Chromium before the page's scripts:
// the path and vault commands over one local-storage entry that plays the snapshot file (so it
// survives reloads, like the file survives restarts), and a scripted updater. Every call is
// recorded in window.__shellCalls for the test to read.
export interface FakeShellOptions {
  /** What updater|check answers (null: nothing published). */
  offer: null | { rid: number; currentVersion: string; version: string; body: string };
  contentLength: number;
  chunks: number[];
}

export function installFakeDesktopBridge(options: FakeShellOptions): void {
  const FILE = 'fake-shell:credentials.hold';
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  (window as unknown as { __shellCalls: typeof calls }).__shellCalls = calls;
  let open: Record<string, Record<string, number[]>> | null = null;
  const listeners = new Map<number, { event: string; fn: (e: unknown) => void }>();
  let nextId = 1;
  const invoke = async (cmd: string, args: Record<string, unknown> = {}): Promise<unknown> => {
    calls.push({ cmd, args });
    switch (cmd) {
      case 'path|resolve_directory':
        return '/home/user/.local/share/fr.vorlane.app';
      case 'path|join':
        return (args.paths as string[]).join('/');
      case 'vault|initialize':
        open = JSON.parse(localStorage.getItem(FILE) ?? '{}');
        return null;
      case 'vault|load_client':
        if (!open![args.client as string]) throw 'client inconnu';
        return null;
      case 'vault|create_client':
        open![args.client as string] = {};
        return null;
      case 'vault|save_store_record':
        open![args.client as string]![args.key as string] = args.value as number[];
        return null;
      case 'vault|get_store_record':
        return open![args.client as string]![args.key as string] ?? null;
      case 'vault|save':
        localStorage.setItem(FILE, JSON.stringify(open));
        return null;
      case 'event|listen':
        return null;
      case 'updater|check':
        return options.offer;
      case 'updater|download_and_install': {
        const send = (payload: unknown) =>
          listeners.forEach(({ event, fn }) => event === 'vorlane://update-progress' && fn({ event, windowLabel: 'main', payload }));
        send({ event: 'Started', data: { contentLength: options.contentLength } });
        for (const n of options.chunks) {
          await new Promise((r) => setTimeout(r, 50));
          send({ event: 'Progress', data: { chunkLength: n } });
        }
        send({ event: 'Finished' });
        return null;
      }
      case 'process|restart':
        return null;
    }
    throw `commande inconnue ${cmd}`;
  };
  Object.defineProperty(window, '__VORLANE__', {
    value: Object.freeze({
      label: 'main',
      invoke,
      listen: async (event: string, fn: (e: unknown) => void) => {
        const id = nextId++;
        listeners.set(id, { event, fn });
        return async () => listeners.delete(id);
      },
      emit: async () => null,
      emitTo: async () => null,
    }),
  });
}

/**
 * A bridge whose every command goes to one shell played by the test (the binding
 * `__fakeShell`, shared by every page of the browser context), so that several windows see the
 * same windows, printers and print jobs. The shell answers { ok } or { error }; an error
 * reaches the page as a plain text, as the real shell's refusals do.
 */
export function installRelayDesktopBridge(label: string | null): void {
  type Relay = (cmd: string, args: Record<string, unknown>) => Promise<{ ok?: unknown; error?: string }>;
  const relay = () => (window as unknown as { __fakeShell: Relay }).__fakeShell;
  Object.defineProperty(window, '__VORLANE__', {
    value: Object.freeze({
      // Without a label given, the window's own comes from its address ("?label=…").
      label: label ?? new URLSearchParams(location.search).get('label') ?? 'main',
      invoke: async (cmd: string, args: Record<string, unknown> = {}) => {
        const answer = await relay()(cmd, args);
        if (answer.error !== undefined) throw answer.error;
        return answer.ok;
      },
      listen: async () => async () => null,
      emit: async () => null,
      emitTo: async () => null,
    }),
  });
}
