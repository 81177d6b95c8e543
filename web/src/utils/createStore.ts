import { useSyncExternalStore } from 'react';

export interface Store<S> {
  getState(): S;
  /** Lays the members over the state (a new object each time), then tells the listeners. */
  setState(patch: Partial<S> | ((state: S) => Partial<S>)): void;
  subscribe(listener: () => void): () => void;
}

export type StoreHook<S> = Store<S> & (<T = S>(selector?: (state: S) => T) => T);

/**
 * A small reactive store with immutable updates: a React hook that re-renders its component
 * only when the part it selects changes, and the same store usable outside React.
 */
export function createStore<S extends object>(initial: (store: Store<S>) => S): StoreHook<S> {
  let state: S;
  const listeners = new Set<() => void>();
  const store: Store<S> = {
    getState: () => state,
    setState(patch) {
      const members = typeof patch === 'function' ? patch(state) : patch;
      state = { ...state, ...members };
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
  state = initial(store);
  const identity = (s: S) => s as unknown;
  function useStore<T = S>(selector?: (state: S) => T): T {
    const select = (selector ?? identity) as (state: S) => T;
    return useSyncExternalStore(store.subscribe, () => select(store.getState()), () => select(store.getState()));
  }
  return Object.assign(useStore, store) as StoreHook<S>;
}
