import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach } from 'vitest';

/**
 * A mount function for a test file: every tree a test mounts is unmounted and removed after
 * it; `render` and `unmount` act on the latest one.
 */
export function mountForTest(): { mount: (node: ReactNode) => HTMLElement; render: (node: ReactNode) => void; unmount: () => void } {
  const mounted: { root: Root; host: HTMLElement }[] = [];
  const unmountOne = (entry: { root: Root; host: HTMLElement } | undefined) => {
    if (!entry) return;
    act(() => entry.root.unmount());
    entry.host.remove();
  };
  afterEach(() => {
    while (mounted.length > 0) unmountOne(mounted.pop());
  });
  return {
    mount(node) {
      const host = document.createElement('div');
      document.body.appendChild(host);
      const root = createRoot(host);
      mounted.push({ root, host });
      act(() => root.render(node));
      return host;
    },
    render(node) {
      const latest = mounted.at(-1)!;
      act(() => latest.root.render(node));
    },
    unmount() {
      unmountOne(mounted.pop());
    },
  };
}
