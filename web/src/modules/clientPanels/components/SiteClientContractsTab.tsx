import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useFilteredStore } from '../../../data/hooks/useFilteredStore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { ContractCard } from './ContractCard';

const RELATIONS = ['contractType', 'contractGroup'];

/** The contracts of the client at the site, as cards. */
export function SiteClientContractsTab({ siteClientId }: { siteClientId: string | null | undefined }) {
  const { t } = useTranslation('clientSheet');
  const store = getStoreByName('contract');
  const contracts = useFilteredStore(store, 'SiteClientId', siteClientId || '\u0000');
  useEffect(() => {
    if (siteClientId) void store?.getAll(50, 1, { Operator: 'AND', Conditions: [{ Rule: { SiteClientId: siteClientId } }] }, RELATIONS);
  }, [siteClientId, store]);
  if (!siteClientId) return <p className="p-2 text-sm text-base-content/70">{t('infoPanel.cards.noSiteClientContracts')}</p>;
  if (contracts.length === 0) return <p className="p-2 text-sm text-base-content/70">{t('infoPanel.cards.noContracts')}</p>;
  return (
    <div className="grid grid-cols-1 gap-2 p-1 sm:grid-cols-2" data-cards="contracts">
      {contracts.map((c) => (
        <ContractCard key={String(c.Id)} contract={c} />
      ))}
    </div>
  );
}
