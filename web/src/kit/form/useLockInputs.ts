import { useCallback, useMemo, useRef, useSyncExternalStore } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { MaeContext } from './MaeContext';
import { useMaeContext } from './useMaeContext';

const noSubscription = () => () => undefined;
const EMPTY: readonly unknown[] = Object.freeze([]);
const EMPTY_NAMES: readonly string[] = Object.freeze([]);

export interface LockInputsState {
  maeContext: MaeContext;
  /** The dependency fields' values, in order; the same array until one of them changes. */
  signature: readonly unknown[];
  /** The cached record at call time (not subscribed). */
  readItem: () => EntityRecord | undefined;
  /** The record is in the cache (subscribed). */
  present: boolean;
  /** The change counters of the other stores the locks read; moves when one of them changes. */
  readsVersion: string;
}

/**
 * What a lock evaluation of one record needs, subscribed narrowly: the caller re-renders when
 * one of `dependencyFields` of the record changes, when the record's created mark changes,
 * when one of `paramKeys` changes, or when a store of `readStores` changes (a composite's
 * components), never on other edits of the record. Without a store
 * for the endpoint (or without an id) it answers an empty signature and a new-less context.
 */
export function useLockInputs(
  endpoint: string | undefined,
  recordId: string | undefined,
  dependencyFields: readonly string[],
  paramKeys: readonly string[],
  collectionsLoaded = false,
  rootEndpoint?: string,
  rootId?: string,
  readStores: readonly string[] = EMPTY_NAMES,
): LockInputsState {
  const store = endpoint ? getStoreByName(endpoint) : undefined;
  const fieldsKey = dependencyFields.join('\u0000');
  const last = useRef<{ text: string; values: readonly unknown[] }>({ text: '[]', values: EMPTY });

  const subscribeFields = useMemo(() => {
    if (!store || !recordId || !fieldsKey) return noSubscription;
    const fields = fieldsKey.split('\u0000');
    return (wake: () => void) => {
      const offs = fields.map((f) => store.mirror.subscribeField(recordId, f, wake));
      return () => offs.forEach((off) => off());
    };
  }, [store, recordId, fieldsKey]);
  const readSignature = useCallback((): readonly unknown[] => {
    if (!store || !recordId || !fieldsKey) return EMPTY;
    const record = store.getById(recordId);
    const values = fieldsKey.split('\u0000').map((f) => record?.[f]);
    const text = JSON.stringify(values.map((v) => (v === undefined ? null : v)));
    if (text === last.current.text) return last.current.values;
    last.current = { text, values: Object.freeze(values) };
    return last.current.values;
  }, [store, recordId, fieldsKey]);
  const signature = useSyncExternalStore(subscribeFields, readSignature, readSignature);

  const subscribeStore = useMemo(
    () => (store && recordId ? (wake: () => void) => store.mirror.subscribe(wake) : noSubscription),
    [store, recordId],
  );
  // Presence in the cache and the created mark, as one number so a change of either wakes.
  const readStatus = () => (store && recordId ? (store.getById(recordId) ? 2 : 0) + (store.isItemCreated(recordId) ? 1 : 0) : 0);
  const status = useSyncExternalStore(subscribeStore, readStatus, readStatus);
  const isNew = (status & 1) === 1;
  const present = (status & 2) === 2;

  const readsKey = store && recordId ? readStores.join('\u0000') : '';
  const subscribeReads = useMemo(() => {
    if (!readsKey) return noSubscription;
    const read = readsKey.split('\u0000').map((name) => getStoreByName(name));
    return (wake: () => void) => {
      const offs = read.map((s) => (s ? s.mirror.subscribe(wake) : () => undefined));
      return () => offs.forEach((off) => off());
    };
  }, [readsKey]);
  const readReads = () => (readsKey ? readsKey.split('\u0000').map((name) => getStoreByName(name)?.mirror.version ?? 0).join(',') : '');
  const readsVersion = useSyncExternalStore(subscribeReads, readReads, readReads);

  const maeContext = useMaeContext(isNew, paramKeys, collectionsLoaded, rootEndpoint, rootId);
  const readItem = useCallback(() => (store && recordId ? store.getById(recordId) : undefined), [store, recordId]);
  return { maeContext, signature, readItem, present, readsVersion };
}
