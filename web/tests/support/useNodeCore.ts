// Test set-up: the WebAssembly core under Node, attached once per test file, with a fake
// business server behind fetch and a signed-in session.
import { afterEach, beforeAll, beforeEach, vi } from 'vitest';
import { loadNodeCore } from '../../tools/nodeCore.ts';
import { setServiceRoots } from '../../src/config/serviceRoots';
import { attachCore } from '../../src/core/callCore';
import type { CoreToast } from '../../src/core/coreTypes';
import { toastSink } from '../../src/data/feedback/toastSink';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { sessionLink } from '../../src/data/transport/sessionLink';
import { FakeBusinessServer } from './fakeBusinessServer';

export interface TestContext {
  server: FakeBusinessServer;
  toasts: CoreToast[];
  token: { value: string | null };
  connectionId: { value: string };
}

/** Stores the tests of a file touch, emptied before each test. */
export function useNodeCore(storesToReset: string[]): TestContext {
  const ctx: TestContext = {
    server: new FakeBusinessServer(),
    toasts: [],
    token: { value: 'test-token' },
    connectionId: { value: '' },
  };
  beforeAll(async () => {
    attachCore(await loadNodeCore());
  });
  beforeEach(() => {
    ctx.server = new FakeBusinessServer();
    ctx.toasts.length = 0;
    ctx.token.value = 'test-token';
    ctx.connectionId.value = '';
    setServiceRoots({ businessApiUrl: ctx.server.root });
    sessionLink.setAccessTokenProvider(() => ctx.token.value);
    sessionLink.setConnectionIdProvider(() => ctx.connectionId.value);
    toastSink.install((t) => ctx.toasts.push(t));
    vi.stubGlobal('fetch', (input: string | URL | Request, init?: RequestInit) => ctx.server.fetch(input, init));
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    for (const name of storesToReset) getStoreByName(name)!.reset();
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    toastSink.install(null);
  });
  return ctx;
}
