import { useEffect, useMemo } from 'react';
import { useFilteredStore } from '../../../data/hooks/useFilteredStore';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { loadEntityRelations } from '../../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { payerChoices } from '../utils/payerChoices';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

/**
 * The payer choice of a sales document (a quotation or an invoice) whose client at site is
 * given: the site's links are loaded, and the payer selector's conditions offer the site's
 * paying clients and the document's own client. No site or no possible payer: the selector
 * offers nothing (a null condition list switches it off).
 */
export function usePayerChoice(siteClientId: string | null, owner: string) {
  const link = useStoreItem(getStoreByName('siteClient'), siteClientId);
  const siteId = textOf(link?.SiteId);
  const ownClientId = textOf(link?.ClientId);
  useEffect(() => {
    if (siteId) loadEntityRelations('site', siteId, ['siteClient']).catch((error: unknown) => console.error(`[${owner}] site not loaded:`, error));
  }, [siteId, owner]);
  const siteLinks = useFilteredStore(getStoreByName('siteClient'), 'SiteId', siteId ?? '\u0000');
  const choices = useMemo(() => (siteId ? payerChoices(siteLinks, ownClientId) : []), [siteId, siteLinks, ownClientId]);
  const conditions = useMemo(() => (choices.length > 0 ? [{ Rule: { Id: choices.join(',') } }] : null), [choices]);
  return { siteId, choices, conditions };
}
