// A component whose code is fetched the first time it is drawn, so that the window's first
// load does not carry it. Until the code has arrived its place shows `loading` (nothing by
// default); a fetch that fails shows `failed` (nothing by default) and the next mount tries
// again. The arrived component is drawn by a plain state update rather than a Suspense retry:
// that render is never interrupted and restarted, so a screen that asks for its data while it
// renders asks once.
import { type ComponentType, useEffect, useState } from 'react';

export interface LazyPartOptions<P> {
  /** What stands in the component's place while its code is fetched. */
  loading?: ComponentType<P>;
  /** What stands in its place when its code could not be fetched. */
  failed?: ComponentType;
  /** The name the component shows in React's tools and in the failure's log line. */
  name?: string;
}

export function lazyPart<P extends object>(load: () => Promise<ComponentType<P>>, options: LazyPartOptions<P> = {}): ComponentType<P> {
  const { loading: Loading, failed: Failed, name = 'LazyPart' } = options;
  let loaded: ComponentType<P> | undefined;
  let pending: Promise<ComponentType<P>> | undefined;
  const fetchPart = () =>
    (pending ??= load().then(
      (component) => (loaded = component),
      (error: unknown) => {
        pending = undefined;
        throw error;
      },
    ));
  function LazyPart(props: P) {
    const [state, setState] = useState<{ component: ComponentType<P> } | 'loading' | 'failed'>(() => (loaded ? { component: loaded } : 'loading'));
    useEffect(() => {
      if (state !== 'loading') return;
      let live = true;
      fetchPart().then(
        (component) => live && setState({ component }),
        (error: unknown) => {
          console.error(`${name} could not be loaded:`, error);
          if (live) setState('failed');
        },
      );
      return () => {
        live = false;
      };
    }, [state]);
    if (state === 'loading') return Loading ? <Loading {...props} /> : null;
    if (state === 'failed') return Failed ? <Failed /> : null;
    const Component = state.component;
    return <Component {...props} />;
  }
  LazyPart.displayName = name;
  // Fetching ahead (when the machine is idle, say) shares the import its first draw would make.
  LazyPart.preload = () => void fetchPart().catch(() => undefined);
  return LazyPart;
}

/** Fetches the code of a component made by `lazyPart` ahead of its first draw; others are left alone. */
export function preloadPart(component: unknown): void {
  (component as { preload?: () => void } | undefined)?.preload?.();
}
