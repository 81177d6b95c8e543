import { useCallback, useMemo, useRef, useSyncExternalStore } from 'react';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { MaeContext } from './MaeContext';
import { parameterValue } from './parameterValue';

const NO_KEYS: readonly string[] = Object.freeze([]);
const noSubscription = () => () => undefined;

/**
 * A memoised lock context. It subscribes to the typed values of `paramKeys` (re-rendering
 * when one changes); `param` answers those from the subscription and reads any other key at
 * call time without subscribing.
 */
export function useMaeContext(
  isNew: boolean,
  paramKeys: readonly string[] = NO_KEYS,
  collectionsLoaded = false,
  rootEndpoint?: string,
  rootId?: string,
): MaeContext {
  const keysText = paramKeys.join('\u0000');
  const last = useRef<{ keys: string; text: string; values: Map<string, unknown> } | null>(null);
  const parameters = paramKeys.length > 0 ? getStoreByName('parameter') : undefined;
  const subscribe = useMemo(
    () => (parameters ? (wake: () => void) => parameters.mirror.subscribe(wake) : noSubscription),
    [parameters],
  );
  const read = useCallback((): Map<string, unknown> | null => {
    if (!keysText) return null;
    const keys = keysText.split('\u0000');
    const values = keys.map((k) => parameterValue(k));
    const text = JSON.stringify(values);
    if (last.current && last.current.keys === keysText && last.current.text === text) return last.current.values;
    const map = new Map(keys.map((k, i) => [k, values[i]]));
    last.current = { keys: keysText, text, values: map };
    return map;
  }, [keysText]);
  const values = useSyncExternalStore(subscribe, read, read);
  return useMemo<MaeContext>(
    () => ({
      isNew,
      param: (key) => (values?.has(key) ? values.get(key) : parameterValue(key)),
      collectionsLoaded,
      root: rootEndpoint && rootId ? { endpoint: rootEndpoint, id: rootId } : undefined,
    }),
    [isNew, values, collectionsLoaded, rootEndpoint, rootId],
  );
}
