// Test doubles shared by the session's unit tests: browser storage in memory and a scripted
// authentication service behind fetch.
import { vi } from 'vitest';
import type { DesktopBridge } from '../../utils/desktopBridge';

export class MemoryStorage implements Storage {
  private map = new Map<string, string>();
  get length() {
    return this.map.size;
  }
  clear() {
    this.map.clear();
  }
  getItem(key: string) {
    return this.map.has(key) ? this.map.get(key)! : null;
  }
  key(i: number) {
    return [...this.map.keys()][i] ?? null;
  }
  removeItem(key: string) {
    this.map.delete(key);
  }
  setItem(key: string, value: string) {
    this.map.set(key, String(value));
  }
}

export interface SentRequest {
  method: string;
  path: string;
  headers: Record<string, string>;
  body: unknown;
}

export type Route = (request: SentRequest) => { status?: number; body?: unknown } | 'network-failure';

export const AUTH_ROOT = 'http://auth.test/';

/** Installs window (local and session storage) and a fetch answering by "METHOD path". */
export function installBrowser(routes: Record<string, Route>) {
  const localStorage = new MemoryStorage();
  const sessionStorage = new MemoryStorage();
  const sent: SentRequest[] = [];
  vi.stubGlobal('window', { localStorage, sessionStorage, location: { reload: vi.fn() } });
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init: RequestInit) => {
      const request: SentRequest = {
        method: init.method ?? 'GET',
        path: url.startsWith(AUTH_ROOT) ? url.slice(AUTH_ROOT.length) : url,
        headers: (init.headers ?? {}) as Record<string, string>,
        body: init.body === undefined ? undefined : JSON.parse(String(init.body)),
      };
      sent.push(request);
      const route = routes[`${request.method} ${request.path}`];
      const answer = route ? route(request) : { status: 404, body: { message: 'Ressource introuvable' } };
      if (answer === 'network-failure') throw new TypeError('Failed to fetch');
      return new Response(answer.body === undefined ? null : JSON.stringify(answer.body), {
        status: answer.status ?? 200,
        headers: { 'Content-Type': 'application/json' },
      });
    }),
  );
  return { localStorage, sessionStorage, sent };
}

export const SERVER_USER = {
  id: 'u-1',
  userName: 'claire.martin',
  email: 'claire.martin@thermiservice.fr',
  role: 'Admin',
  customerId: 'c-1',
  customerName: 'Thermiservice Lyon',
};

export const inAnHour = () => new Date(Date.now() + 3600_000).toISOString();

export const signedIn = (extra: Record<string, unknown> = {}) => ({
  user: SERVER_USER,
  token: 'bearer-1',
  expires: inAnHour(),
  requiresTwoFactorSetup: false,
  requiresTwoFactor: false,
  ...extra,
});

/** The shell's vault commands over one in-memory snapshot per path (files survive "restarts"). */
export function fakeShell(options: { password?: string; failLoadClient?: boolean } = {}) {
  const files = new Map<string, Map<string, Map<string, number[]>>>();
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  // What the process holds open; a restart forgets it, the files stay.
  const open = new Map<string, Map<string, Map<string, number[]>>>();
  const restart = () => open.clear();
  const shellBridge: DesktopBridge = {
      label: 'main',
      emit: async () => null,
      emitTo: async () => null,
      listen: async () => async () => null,
      // Answers as the host does; the manifest's types are checked against the host itself.
      async invoke(cmd: string, args: Record<string, unknown> = {}): Promise<never> {
        calls.push({ cmd, args });
        const path = args.snapshotPath as string;
        const answer = (v: unknown) => v as never;
        switch (cmd) {
          case 'path|resolve_directory':
            return answer('/home/u/.local/share/fr.vorlane.app');
          case 'path|join':
            return answer((args.paths as string[]).join('/'));
          case 'vault|initialize':
            if (args.password !== (options.password ?? args.password)) throw 'mot de passe du coffre refusé';
            open.set(path, structuredClone(files.get(path) ?? new Map()));
            return answer(null);
          case 'vault|load_client':
            if (options.failLoadClient || !open.get(path)!.has(args.client as string)) throw 'client inconnu';
            return answer(null);
          case 'vault|create_client':
            open.get(path)!.set(args.client as string, new Map());
            return answer(null);
          case 'vault|save_store_record':
            open.get(path)!.get(args.client as string)!.set(args.key as string, args.value as number[]);
            return answer(null);
          case 'vault|get_store_record':
            return answer(open.get(path)!.get(args.client as string)!.get(args.key as string) ?? null);
          case 'vault|save':
            files.set(path, structuredClone(open.get(path)!));
            return answer(null);
        }
        throw `unknown command ${cmd}`;
      },
  };
  return { files, calls, restart, bridge: () => shellBridge };
}

