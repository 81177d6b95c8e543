// The WebAssembly core loads under the node environment only, so the DOM is a happy-dom
// window installed as the globals React renders into.
import { Window } from 'happy-dom';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { useAuthStore } from '../../session/state/useAuthStore';
import { useUserInfo } from '../../users/hooks/useUserInfo';
import { setConfigValue } from '../state/setConfigValue';
import { useUserListPreferencesStore } from '../state/useUserListPreferencesStore';
import { useConfigValue } from './useConfigValue';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const ctx = useNodeCore(['userConfig', 'userListPreferences']);
const ME = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';
let root: Root | undefined;

beforeEach(() => {
  const dom = new Window();
  vi.stubGlobal('window', dom);
  vi.stubGlobal('document', dom.document);
  vi.stubGlobal('navigator', dom.navigator);
});

async function render(node: React.ReactNode) {
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(node);
  });
  return host;
}

afterEach(async () => {
  await act(async () => root?.unmount());
  document.body.innerHTML = '';
});

function signIn() {
  useAuthStore.setState({ user: { id: ME, username: 'claire', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' } });
}

describe('preference bindings', () => {
  it('a preference shown by a component follows its record, re-rendering only when the value changes', async () => {
    signIn();
    let renders = 0;
    function Tabs() {
      renders++;
      const favourites = useConfigValue('favoriteTabs');
      const selected = useUserListPreferencesStore((s) => s.getSelectedId('clients'));
      return <span>{`${favourites.map((f) => f.label).join(',')}|${selected ?? '-'}`}</span>;
    }
    const host = await render(<Tabs />);
    expect(host.textContent).toBe('|-');
    await act(async () => setConfigValue('favoriteTabs', [{ tabId: 'clients', label: 'Clients' }]));
    expect(host.textContent).toBe('Clients|-');
    const before = renders;
    await act(async () => setConfigValue('selectedPrinter', 'Bureau'));
    expect(renders).toBe(before);
    await act(async () => useUserListPreferencesStore.getState().setSelectedId('clients', 'v1'));
    expect(host.textContent).toBe('Clients|v1');
    await act(async () => useAuthStore.setState({ user: null }));
    expect(host.textContent).toBe('|v1');
  });

  it('user information follows the id it is given', async () => {
    const [a, b] = ['0b5e3f1a-6c1d-4e2a-9f00-0000000000a1', '0b5e3f1a-6c1d-4e2a-9f00-0000000000b2'];
    ctx.server.on((r) => {
      const id = r.path.split('/').pop()!;
      return { status: 200, body: { Id: id, GroupId: null, Username: id === a ? 'anne' : 'bruno', Email: null, LastLoginAt: null, IsConnected: false } };
    });
    function Who({ id }: { id: string }) {
      const { user, isLoading } = useUserInfo(id);
      return <span>{isLoading ? '…' : (user?.Username ?? '?')}</span>;
    }
    const host = await render(<Who id={a} />);
    await act(async () => {});
    expect(host.textContent).toBe('anne');
    await act(async () => root!.render(<Who id={b} />));
    await act(async () => {});
    expect(host.textContent).toBe('bruno');
    expect(ctx.server.requests.map((r) => r.path)).toEqual([`User/informations/${a}`, `User/informations/${b}`]);
  });
});
