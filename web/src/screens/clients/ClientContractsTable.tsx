import { useMemo } from 'react';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { ContractsTable } from './ContractsTable';

/** The contracts tab of a client: those of its cached links and those it pays for. */
export function ClientContractsTable({ clientId }: { clientId: string }) {
  const links = useFilteredStore(getStoreByName('siteClient'), 'ClientId', clientId);
  const ids = useMemo(() => links.map((l) => String(l.Id)), [links]);
  return <ContractsTable siteClientIds={ids} payingClientId={clientId} drawerDefaultCollapsed={false} />;
}
