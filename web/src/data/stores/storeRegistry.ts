// One EntityStore per entity endpoint that has a store in the core, found by endpoint name.
// A handle is made on first use and never replaced, so a reference stays valid for the life
// of the page.
import { EntityStore } from './EntityStore';
import * as coreOps from '../../core/ops.generated';

const handles = new Map<string, EntityStore>();
let names: readonly string[] | undefined;

/** The endpoint names of the registry, in registry order. */
export function getAllStoreNames(): readonly string[] {
  names ??= Object.freeze(coreOps.getAllStoreNames());
  return names;
}

export function hasStore(name: string): boolean {
  return handles.has(name) || getAllStoreNames().includes(name);
}

/** The store of that endpoint, or undefined for a name with no store ("auditLog"). */
export function getStoreByName(name: string): EntityStore | undefined {
  let store = handles.get(name);
  if (!store && getAllStoreNames().includes(name)) {
    store = new EntityStore(name);
    handles.set(name, store);
  }
  return store;
}

/** The store itself: its state is read through it. */
export const getStoreInstance = getStoreByName;

/** The registry as an object by endpoint name (`stores.client`). */
export const stores: Readonly<Record<string, EntityStore | undefined>> = new Proxy(
  {},
  {
    get: (_target, name) => (typeof name === 'string' ? getStoreByName(name) : undefined),
    has: (_target, name) => typeof name === 'string' && hasStore(name),
    ownKeys: () => [...getAllStoreNames()],
    getOwnPropertyDescriptor: (_target, name) =>
      typeof name === 'string' && hasStore(name)
        ? { enumerable: true, configurable: true, value: getStoreByName(name) }
        : undefined,
  },
);

export const storesByName = stores;
