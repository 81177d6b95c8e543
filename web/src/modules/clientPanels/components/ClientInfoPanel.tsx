import { useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { useFormField } from '../../../kit/form/useFormField';
import { ClientCombobox } from '../../../kit/search/ClientCombobox';
import { SiteCombobox } from '../../sites/components/SiteCombobox';
import { useClientRelationsLoader } from '../hooks/useClientRelationsLoader';
import { resolveSiteClientChoice } from '../utils/siteClientChoice';
import { ClientInfoPanelFrame } from './ClientInfoPanelFrame';

export interface ClientInfoPanelProps {
  /** The host record's field holding the client id (`ClientId`, `PayingClientId`). */
  clientField: string;
  title?: string;
  hint?: string;
}

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

/** The client panel of documents that point to a client only; its tabs follow the client's main site. */
export function ClientInfoPanel({ clientField, title, hint }: ClientInfoPanelProps) {
  const { t } = useTranslation('clientSheet');
  const field = useFormField(clientField);
  const clientId = textOf(field.value);
  const client = useStoreItem(getStoreByName('client'), clientId);
  const loadClient = useClientRelationsLoader();
  useEffect(() => {
    if (clientId) loadClient(clientId).catch((error: unknown) => console.error('[ClientInfoPanel] loadEntityRelations failed:', error));
  }, [clientId, loadClient]);

  const links = getStoreByName('siteClient');
  const version = useStoreVersion(links);
  const shown = useMemo(
    () => (clientId ? resolveSiteClientChoice(clientId, null).siteClientId : null),
    // The shown link follows the cached links and the client's main site.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [clientId, client?.SiteId, version],
  );
  const shownSiteId = textOf((shown ? links?.getById(shown) : undefined)?.SiteId) ?? textOf(client?.SiteId);

  return (
    <ClientInfoPanelFrame
      title={title}
      hint={hint}
      tabsSiteClientId={shown}
      clientSlot={
        <div data-panel-slot="client">
          <ClientCombobox field={clientField} placeholder={t('infoPanel.searchClient')} />
        </div>
      }
      siteSlot={
        <div data-panel-slot="site">
          <SiteCombobox label={t('infoPanel.mainSite')} value={shownSiteId} readOnly />
        </div>
      }
    />
  );
}
