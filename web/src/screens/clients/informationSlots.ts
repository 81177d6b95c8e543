import { useEffect, useMemo } from 'react';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { InformationSlot } from '../../core/types/services';
import * as coreOps from '../../modules/clientPanels/coreOps';

export type { InformationSlot } from '../../core/types/services';

/** Whose additional information: a client's or an installer's (their values' store, the slots' op, the owner's field). */
export type InformationOwner =
  | { endpoint: 'clientInformation'; slotsOp: 'buildClientInformationSlots'; ownerField: 'ClientId' }
  | { endpoint: 'installerInformation'; slotsOp: 'buildInstallerInformationSlots'; ownerField: 'InstallerId' };

/** Writes one slot's text: creates, changes, empties (deleting a stored value, reverting a new one). */
export function writeSlot(owner: InformationOwner, ownerId: string, slot: InformationSlot, text: string) {
  const values = getStoreByName(owner.endpoint)!;
  const created = slot.valueId !== null && values.isItemCreated(slot.valueId);
  const change = coreOps.clientInformationChange(slot.valueId !== null, created, text);
  if (change === 'revert') values.revertCreate(slot.valueId!);
  else if (change === 'delete') values.markForDeletion(slot.valueId!);
  else if (change === 'update') values.updateItemLocally(slot.valueId!, { Label: text });
  else if (change === 'create')
    values.createItemLocally({ [owner.ownerField]: ownerId, AdditionalInformationId: slot.definitionId, Label: text, Order: slot.order });
}

/**
 * The owner's slots, one per definition (with the values others gave as suggestions); the
 * definitions are loaded once when none is, and nothing is built while not enabled.
 */
export function useInformationSlots(owner: InformationOwner, ownerId: string, enabled = true): InformationSlot[] {
  const definitionsStore = getStoreByName('additionalInformation');
  const valuesStore = getStoreByName(owner.endpoint);
  const definitions = useStoreCache(definitionsStore);
  const values = useStoreCache(valuesStore);
  useEffect(() => {
    if (enabled && definitionsStore && definitionsStore.getItems().length === 0) void definitionsStore.getAll(200, 1);
  }, [enabled, definitionsStore]);
  const live = useMemo(() => values.filter((v) => !valuesStore?.isItemDeleted(String(v.Id))), [values, valuesStore]);
  return useMemo(
    () => (enabled ? (owner.slotsOp === 'buildClientInformationSlots' ? coreOps.buildClientInformationSlots : coreOps.buildInstallerInformationSlots)(ownerId, [...definitions], [...live]) : []),
    [enabled, owner.slotsOp, ownerId, definitions, live],
  );
}
