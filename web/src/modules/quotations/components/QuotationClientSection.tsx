import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { SiteClientInfoPanel } from '../../clientPanels/components/SiteClientInfoPanel';
import { useQuotationTextsOfForm } from '../hooks/useQuotationOfForm';

const FIELDS = ['SiteClientId'] as const;

/** The quotation's client and site, refusing a client blocked for input. */
export function QuotationClientSection() {
  const { t } = useTranslation('clientSheet');
  const { SiteClientId } = useQuotationTextsOfForm(FIELDS);
  const guard = useCallback(
    (clientId: string) => (getStoreByName('client')?.getById(clientId)?.BlockInput === true ? t('actions.blockedClientSelection') : null),
    [t],
  );
  return (
    <SiteClientInfoPanel
      siteClientField="SiteClientId"
      siteClientId={SiteClientId}
      clientSelectionGuard={guard}
    />
  );
}
