import type { ReactNode } from 'react';
import { MODAL_LAYER_CLASS } from './MODAL_LAYER_CLASS';
import { mountDetachedRoot } from './mountDetachedRoot';

/** What a dialog opened by `promptModal` is given: confirm with its result, or cancel. */
export interface PromptControls<T> {
  resolve: (result: T) => void;
  cancel: () => void;
}

/**
 * Opens a dialog in a root of its own on the page body, from code outside any component.
 * Confirming resolves with the dialog's result, cancelling or closing with undefined; either
 * way the root is unmounted and removed before the promise resolves, so what follows never
 * runs under the dialog.
 */
export function promptModal<T>(render: (controls: PromptControls<T>) => ReactNode): Promise<T | undefined> {
  return new Promise((done) => {
    let settled = false;
    const close = mountDetachedRoot(
      (unmount) =>
        render({
          resolve: (result) => finish(unmount, result),
          cancel: () => finish(unmount, undefined),
        }),
      MODAL_LAYER_CLASS,
    );
    function finish(unmount: () => void, result: T | undefined) {
      if (settled) return;
      settled = true;
      unmount();
      close();
      done(result);
    }
  });
}
