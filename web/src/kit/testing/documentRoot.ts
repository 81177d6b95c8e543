import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach } from 'vitest';

/**
 * The React root a test draws into the document: `render` draws into the test's root (made on
 * its first call, in a new element of the body) and gives that element; `unmount` takes the
 * tree down within a test, the next `render` making a new root. After each test the root is
 * unmounted and the body emptied, so no tree outlives its test.
 */
export function documentRoot(): { render(node: ReactNode): HTMLElement; unmount(): void } {
  let root: Root | undefined;
  let host: HTMLElement | undefined;
  afterEach(() => {
    act(() => root?.unmount());
    document.body.innerHTML = '';
    root = host = undefined;
  });
  return {
    render(node) {
      if (!root || !host) {
        host = document.body.appendChild(document.createElement('div'));
        root = createRoot(host);
      }
      const target = root;
      act(() => target.render(node));
      return host;
    },
    unmount() {
      act(() => root?.unmount());
      root = host = undefined;
    },
  };
}
