// The rule viewer's selection when the window's storage or its broadcast channels fail: the
// selection stays in this window's memory and nothing throws.
import { afterEach, describe, expect, it, vi } from 'vitest';

const refusing = () => {
  throw new Error('storage refused');
};

interface Environment {
  localStorage?: unknown;
  BroadcastChannel?: unknown;
}

const posted: unknown[] = [];
class RecordingChannel {
  onmessage: ((e: MessageEvent) => void) | null = null;
  postMessage(message: unknown) {
    posted.push(message);
  }
}

const ENVIRONMENTS: [string, Environment, { stored: string | null; posts: number }][] = [
  ['no storage, no channels at all', { localStorage: undefined, BroadcastChannel: undefined }, { stored: null, posts: 0 }],
  ['storage that refuses every read and write', { localStorage: { getItem: refusing, setItem: refusing, removeItem: refusing }, BroadcastChannel: RecordingChannel }, { stored: null, posts: 2 }],
  ['a channel that cannot be opened', { localStorage: { getItem: () => 'UCL_DEVIS_017', setItem: () => undefined, removeItem: () => undefined }, BroadcastChannel: class { constructor() { throw new Error('closed'); } } }, { stored: 'UCL_DEVIS_017', posts: 0 }],
];

afterEach(() => {
  vi.unstubAllGlobals();
  posted.length = 0;
});

describe('the rule viewer selection without storage or channels', () => {
  it.each(ENVIRONMENTS)('%s: the selection lives in memory', async (_, env, expected) => {
    vi.resetModules();
    for (const [name, value] of Object.entries(env)) vi.stubGlobal(name, value);
    const { useUclViewerStore } = await import('./state/useUclViewerStore');
    expect(useUclViewerStore.getState().selectedDocId).toBe(expected.stored);
    expect(() => useUclViewerStore.getState().setSelectedDocId('UCL_CONTRAT_005_ContractRenewal')).not.toThrow();
    expect(useUclViewerStore.getState().selectedDocId).toBe('UCL_CONTRAT_005_ContractRenewal');
    expect(() => useUclViewerStore.getState().setSelectedDocId(null)).not.toThrow();
    expect(useUclViewerStore.getState().selectedDocId).toBeNull();
    expect(posted).toHaveLength(expected.posts);
  });
});
