import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach } from 'vitest';

/** A mount function for a test file: each test's tree is unmounted and removed after it. */
export function mountForTest(): { mount: (node: ReactNode) => HTMLElement; render: (node: ReactNode) => void; unmount: () => void } {
  let root: Root | undefined;
  let host: HTMLElement | undefined;
  const unmount = () => {
    act(() => root?.unmount());
    host?.remove();
    root = undefined;
    host = undefined;
  };
  afterEach(unmount);
  return {
    mount(node) {
      host = document.createElement('div');
      document.body.appendChild(host);
      root = createRoot(host);
      act(() => root!.render(node));
      return host;
    },
    render(node) {
      act(() => root!.render(node));
    },
    unmount,
  };
}
