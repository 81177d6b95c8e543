import { useEffect, useState } from 'react';
import { loadCore } from './loadCore';

export type CoreLoadState = { status: 'loading' } | { status: 'ready' } | { status: 'failed'; message: string };

/** Starts loading the core and tells whether it is ready. */
export function useCoreLoad(): CoreLoadState {
  const [state, setState] = useState<CoreLoadState>({ status: 'loading' });
  useEffect(() => {
    let live = true;
    loadCore().then(
      () => live && setState({ status: 'ready' }),
      (error: unknown) => live && setState({ status: 'failed', message: String(error instanceof Error ? error.message : error) }),
    );
    return () => {
      live = false;
    };
  }, []);
  return state;
}
