// Inside the desktop shell a window's close request (title bar, system menu, keyboard) is
// caught so the page can finish first; in a plain browser the same work runs on unload.
import { useEffect, useRef } from 'react';
import { isDesktopApp } from '../../utils/isDesktopApp';

const CLOSE_REQUESTED = 'vorlane://close-requested';

export function useCloseInterception(onClose: () => Promise<void> | void, alsoOnUnload = false): void {
  const handler = useRef(onClose);
  handler.current = onClose;
  useEffect(() => {
    if (isDesktopApp()) {
      let stop: (() => Promise<unknown>) | null = null;
      let live = true;
      void window
        .__VORLANE__!.listen(CLOSE_REQUESTED, (event) => {
          (event as unknown as { preventDefault(): void }).preventDefault();
          void handler.current();
        })
        .then((unlisten) => (live ? (stop = unlisten) : void unlisten()));
      return () => {
        live = false;
        void stop?.();
      };
    }
    if (!alsoOnUnload) return;
    const unload = () => void handler.current();
    window.addEventListener('pagehide', unload);
    return () => window.removeEventListener('pagehide', unload);
  }, [alsoOnUnload]);
}
