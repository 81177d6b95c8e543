import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach } from 'vitest';

/**
 * A test file's mount: `mount` renders a node in a new element of the document (or in the
 * given one), `rerender` renders another in its place; after each test the node is unmounted
 * and the document emptied.
 */
export function mountPerTest() {
  let root: Root | undefined;
  afterEach(() => {
    act(() => root?.unmount());
    document.body.innerHTML = '';
    root = undefined;
  });
  return {
    mount(node: ReactNode, into?: HTMLElement): HTMLElement {
      const host = into ?? document.body.appendChild(document.createElement('div'));
      root = createRoot(host);
      act(() => root!.render(node));
      return host;
    },
    rerender(node: ReactNode) {
      act(() => root!.render(node));
    },
  };
}
