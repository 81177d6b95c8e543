import { getStoreByName } from '../../data/stores/storeRegistry';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { resolveAccess } from '../../kit/form/resolveAccess';
import { translateAccessReason } from '../../kit/form/translateAccessReason';

/** What the contract lock machine says of one of a cached contract's actions, read when asked. */
export function contractActionAccess(contractId: string, action: 'bill' | 'cancel' | 'openInvoice'): { enabled: boolean; reason?: string } {
  const store = getStoreByName('contract')!;
  const answer = resolveAccess({
    kind: 'action',
    entity: 'contract',
    name: action,
    recordId: contractId,
    governed: true,
    hasRecord: store.getById(contractId) !== undefined,
    surfaceReadOnly: false,
    surfaceReasonKey: undefined,
    maeContext: { isNew: store.isItemCreated(contractId), param: () => undefined, collectionsLoaded: true },
  });
  return { enabled: answer.level === AccessLevel.Modify, reason: translateAccessReason(answer.reasonKey) };
}
