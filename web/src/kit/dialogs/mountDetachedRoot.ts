import type { ReactNode } from 'react';
import { createRoot } from 'react-dom/client';

/**
 * Mounts what `render` returns in a React root of its own, on a new element appended to the
 * page body, so code outside any component (a service, a command) can open a modal. Calling
 * the close callback (given to `render`, and returned) unmounts the root and removes the
 * element; it does nothing the second time.
 *
 * `hostClassName` goes on that element: a full-window layer passes "fixed inset-0 …" so that
 * it is itself a direct child of the body carrying both classes, which is how the sheets'
 * Ctrl+S shortcut recognises that a modal covers them.
 */
export function mountDetachedRoot(render: (close: () => void) => ReactNode, hostClassName?: string): () => void {
  const host = document.createElement('div');
  if (hostClassName) host.className = hostClassName;
  document.body.appendChild(host);
  const root = createRoot(host);
  let open = true;
  const close = () => {
    if (!open) return;
    open = false;
    root.unmount();
    host.remove();
  };
  root.render(render(close));
  return close;
}
