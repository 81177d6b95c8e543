import { useEffect } from 'react';
import { removeSplash } from '../utils/removeSplash';

let starter: (() => void) | null = null;

/** The print module names what the hidden print host starts. */
export function registerPrintHostStart(start: () => void): void {
  starter = start;
}

/** The hidden print host's root: starts the print host once and draws nothing. */
export function PrintHostRoot() {
  useEffect(() => {
    removeSplash();
    starter?.();
  }, []);
  return null;
}
