import { useMemo } from 'react';
import { ScopedDeviceParkTable } from '../clients/ScopedDeviceParkTable';

const NONE: readonly string[] = [];

/** The devices a contract covers; none before the contract is saved. */
export function ContractDevicesTab({ contractId, isNew = false }: { contractId: string; isNew?: boolean }) {
  const matchesScope = useMemo(() => ({ ContractId: contractId }), [contractId]);
  return <ScopedDeviceParkTable matchesScope={matchesScope} scopedDeviceIds={isNew || !contractId ? NONE : undefined} />;
}
