import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { SiteClientInfoPanel } from '../../modules/clientPanels/components/SiteClientInfoPanel';

/** The contract's client and site, chosen together into its client-at-site link. */
export function ContractClientSection({ contractId }: { contractId: string }) {
  const contract = useStoreItem(getStoreByName('contract'), contractId);
  const siteClientId = typeof contract?.SiteClientId === 'string' && contract.SiteClientId !== '' ? contract.SiteClientId : null;
  return (
    <div className="h-full" data-contract-client={contractId}>
      <SiteClientInfoPanel siteClientField="SiteClientId" siteClientId={siteClientId} />
    </div>
  );
}
