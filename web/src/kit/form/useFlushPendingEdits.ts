import { useEffect, useRef } from 'react';
import { FLUSH_PENDING_EDITS_EVENT } from './FLUSH_PENDING_EDITS_EVENT';

/** Runs the latest `callback` whenever a flush of pending edits is asked for that tab. */
export function useFlushPendingEdits(tabId: string | null | undefined, callback: () => void): void {
  const latest = useRef(callback);
  latest.current = callback;
  useEffect(() => {
    const listener = (event: Event) => {
      const detail = (event as CustomEvent<{ tabId: string | null }>).detail;
      if ((detail?.tabId ?? null) === (tabId ?? null)) latest.current();
    };
    document.addEventListener(FLUSH_PENDING_EDITS_EVENT, listener);
    return () => document.removeEventListener(FLUSH_PENDING_EDITS_EVENT, listener);
  }, [tabId]);
}
