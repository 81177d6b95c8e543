import type { EntityRecord } from '../../../core/coreTypes';
import { resolveRelationChain } from './resolveRelationChain';

/** `resolveRelationChain` over stores linked by their default keys: "client" is read from `ClientId`. */
export function resolveRelationChainByStores(storeNames: readonly string[], record: EntityRecord): void {
  resolveRelationChain(
    storeNames.map((store) => ({ store, fk: `${store.charAt(0).toUpperCase()}${store.slice(1)}Id` })),
    record,
  );
}
