import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { buildSwitchTab } from '../../modules/tables/server/buildSwitchTab';
import { SwitchTableTabs } from '../../modules/tables/server/SwitchTableTabs';
import { CONSTRUCTION_SITE_RELATED_TABLES } from './constructionSiteRelatedTables';

/** The site's quotations, supplier orders, stock movements, appointments, interventions and invoices. */
export function ConstructionSiteRelatedView({ constructionSiteId }: { constructionSiteId: string }) {
  const { t, i18n } = useTranslation('constructionSiteSheet');
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the language is read through `t`
  const tabs = useMemo(() => CONSTRUCTION_SITE_RELATED_TABLES.map((config) => buildSwitchTab(config, t(config.labelKey))), [t, i18n.language]);
  return (
    <div className="flex h-full min-h-0 flex-col" data-site-related={constructionSiteId}>
      <SwitchTableTabs tabs={tabs} scope={constructionSiteId} defaultTabId="quotations" />
    </div>
  );
}
