// The WebAssembly core loads under the node environment only, so the DOM is a happy-dom
// window installed as the globals React renders into.
import { Window } from 'happy-dom';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { useAuthStore } from '../../session/state/useAuthStore';
import { useTileData } from './useTileData';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const ctx = useNodeCore([]);
let root: Root | undefined;

beforeEach(() => {
  const dom = new Window();
  vi.stubGlobal('window', dom);
  vi.stubGlobal('document', dom.document);
  vi.stubGlobal('navigator', dom.navigator);
  useAuthStore.setState({ isSessionReady: false });
});

afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
});

function Count() {
  const { data, isLoading, error } = useTileData('callsToProcess');
  if (isLoading) return <span>…</span>;
  if (error || data?.kind !== 'count') return <span>—</span>;
  return <span>{data.count}</span>;
}

async function render() {
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(<Count />);
  });
  return host;
}

const settle = () => act(async () => new Promise((resolve) => setTimeout(resolve, 20)));

describe('tile data binding', () => {
  it('waits for the session to be ready, then loads once', async () => {
    ctx.server.on((r) => (r.path === 'call/fetch' ? { status: 200, body: { TotalItems: 7, TotalPages: 7, Data: [] } } : undefined));
    const host = await render();
    await settle();
    expect(host.textContent).toBe('…');
    expect(ctx.server.requestsTo('call/fetch')).toHaveLength(0);
    await act(async () => useAuthStore.setState({ isSessionReady: true }));
    await settle();
    expect(host.textContent).toBe('7');
    expect(ctx.server.requestsTo('call/fetch')).toHaveLength(1);
  });

  it('shows its empty state when the query fails', async () => {
    ctx.server.on(() => ({ status: 500, body: { Message: 'boom', ExceptionType: 'X' } }));
    useAuthStore.setState({ isSessionReady: true });
    const host = await render();
    await settle();
    expect(host.textContent).toBe('—');
  });
});
