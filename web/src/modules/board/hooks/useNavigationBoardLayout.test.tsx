// The WebAssembly core loads under the node environment only, so the DOM is a happy-dom
// window installed as the globals React renders into.
import { Window } from 'happy-dom';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { useAuthStore } from '../../session/state/useAuthStore';
import { getConfigValue } from '../../userConfig/state/getConfigValue';
import { useNavigationBoardLayout } from './useNavigationBoardLayout';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const ctx = useNodeCore(['userConfig']);
let root: Root | undefined;
let resize: ((width: number) => void) | undefined;
let board: ReturnType<typeof useNavigationBoardLayout>;

class FakeResizeObserver {
  constructor(private readonly callback: ResizeObserverCallback) {
    resize = (width) => this.callback([{ contentRect: { width } } as ResizeObserverEntry], this as unknown as ResizeObserver);
  }
  observe() {}
  disconnect() {}
}

beforeEach(() => {
  const dom = new Window();
  vi.stubGlobal('window', dom);
  vi.stubGlobal('document', dom.document);
  vi.stubGlobal('navigator', dom.navigator);
  vi.stubGlobal('ResizeObserver', FakeResizeObserver);
  useAuthStore.setState({
    user: { id: '0b5e3f1a-6c1d-4e2a-9f00-000000000001', username: 'claire', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' },
  });
  ctx.server.on((r) => (r.path.startsWith('userConfig') ? { status: 200, body: [] } : undefined));
});

afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
});

function Board() {
  board = useNavigationBoardLayout();
  return <div ref={board.containerRef}>{board.ready ? `${board.metrics!.columns}:${Object.keys(board.placement!.modules).length}` : 'wait'}</div>;
}

async function render() {
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(<Board />);
  });
  return host;
}

describe('board layout binding', () => {
  it('places the active page for the measured width and again when it changes', async () => {
    const host = await render();
    await act(async () => resize!(1500));
    expect(host.textContent).toBe('9:37');
    await act(async () => resize!(640));
    expect(board.metrics!.columns).toBe(4);
    expect(board.isCellFree(0, 0)).toBe(false);
    expect(board.isCellFree(3, 40)).toBe(true);
  });

  it('writes a change into the user configuration and redraws from it', async () => {
    await render();
    await act(async () => resize!(1500));
    await act(async () => board.drop('module:clients', { toolbox: true }));
    expect(getConfigValue('navigationBoardLayout').pages[0]!.hiddenIcons).toContain('clients');
    expect(board.hiddenModuleIds.has('clients')).toBe(true);
    await act(async () => board.addPage());
    expect(board.pageCount).toBe(3);
    expect(board.activePageIndex).toBe(2);
    await act(async () => board.addPage());
    expect(board.pageCount).toBe(3);
  });
});
