import type { ReactNode } from 'react';
import { createRoot } from 'react-dom/client';

/**
 * Renders an action's dialog outside the screen's tree: a new element at the end of the
 * body, removed with its React root when the dialog calls `close`.
 */
export function mountDetachedRoot(render: (close: () => void) => ReactNode): () => void {
  const host = document.createElement('div');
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
