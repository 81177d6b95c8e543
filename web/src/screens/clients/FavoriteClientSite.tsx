import { Home } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { FormSection } from '../../kit/sheet/FormSection';
import { PrimarySiteSection } from '../../modules/sites/components/PrimarySiteSection';
import { SiteChoice } from '../../modules/sites/components/SiteChoice';

export interface FavoriteClientSiteProps {
  clientId: string;
  relationsLoading?: boolean;
}

/**
 * The client's primary site on its "fiche" tab: the site's card with the client's link there,
 * or, without one, the choice of an existing site or a new one. All of it stays local until
 * the client is saved.
 */
export function FavoriteClientSite({ clientId, relationsLoading = false }: FavoriteClientSiteProps) {
  const { t } = useTranslation('clientSheet');
  const clients = getStoreByName('client')!;
  const sites = getStoreByName('site')!;
  const links = getStoreByName('siteClient')!;
  const client = useStoreItem(clients, clientId);
  const clientLinks = useFilteredStore(links, 'ClientId', clientId);
  const readOnly = useSheetReadOnly();
  const siteId = typeof client?.SiteId === 'string' && client.SiteId !== '' ? client.SiteId : null;
  const favorite = siteId ? clientLinks.find((l) => l.SiteId === siteId) : undefined;
  const title = t('sites.primarySiteTitle');

  if (siteId && !favorite && relationsLoading) {
    return (
      <FormSection title={title} icon={<Home className="size-4" aria-hidden />} variant="primary">
        <div className="p-2 text-sm opacity-60" data-favorite-site-loading>
          {t('misc.loading')}
        </div>
      </FormSection>
    );
  }
  if (!siteId || !favorite) {
    const pick = (picked: string) => {
      clients.updateItemLocally(clientId, { SiteId: picked });
      if (!clientLinks.some((l) => l.SiteId === picked)) links.createItemLocally({ ClientId: clientId, SiteId: picked });
    };
    const create = () => {
      const created = sites.createItemLocally({});
      links.createItemLocally({ ClientId: clientId, SiteId: created });
      clients.updateItemLocally(clientId, { SiteId: created });
    };
    return (
      <FormSection title={title} icon={<Home className="size-4" aria-hidden />} variant="primary">
        <SiteChoice onPick={pick} onCreate={create} readOnly={readOnly} />
      </FormSection>
    );
  }
  return (
    <PrimarySiteSection
      siteId={siteId}
      siteClientId={String(favorite.Id)}
      title={title}
      onAddressIdChange={(addressId) => sites.updateItemLocally(siteId, { AddressId: addressId })}
    />
  );
}
