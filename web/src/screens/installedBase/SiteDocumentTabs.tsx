import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { LazyTabs } from '../../kit/tabs/LazyTabs';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { col } from '../../modules/tables/server/col';
import { useServerTableData } from '../../modules/tables/server/useServerTableData';
import { ClientDocumentsSection } from '../clients/ClientDocumentsSection';
import { CLIENT_HISTORY_FILTERS } from '../clients/clientHistoryTables';
import * as coreOps from '../../modules/installedBase/coreOps';

const mailsCatalog: ListCatalog = {
  entity: 'Mail',
  columns: [
    col('Date', 'date', 100),
    col('Type', 'text', 80),
    col('ByEmail', 'boolean', 70, { align: 'center' }),
    col('Model', 'text', 160),
    col('SenderUserId', 'text', 120),
  ],
};
const guaranteesCatalog: ListCatalog = {
  entity: 'Guarantee',
  columns: [
    col('Date', 'date', 100),
    col('DocketNumber', 'number', 100, { align: 'right' }),
    col('DocketDate', 'date', 100),
    col('DeviceId', 'text', 180, { sortField: 'device.SerialNumber', relation: { targetStore: 'device' } }),
    col('AgencyId', 'text', 120, { sortField: 'agency.Name', relation: { targetStore: 'agency' } }),
  ],
};
const NEWEST_FIRST = { field: 'Date', direction: 'DESC' } as const;

/** The links' rule, none without links: a site without clients lists nothing. */
// ruleIn answers a rule for a list of ids, null only for an empty one, which has no scope here.
const linkScope = (ids: readonly string[]) => (ids.length > 0 ? [coreOps.ruleIn('SiteClientId', [...ids])!] : undefined);

function SiteMails({ siteClientIds }: { siteClientIds: readonly string[] }) {
  const props = useServerTableData('mail', mailsCatalog, linkScope(siteClientIds), CLIENT_HISTORY_FILTERS.courriers ?? [], NEWEST_FIRST);
  return (
    <div className="h-full min-h-[20rem]" data-site-mails="">
      <GenericTable {...props} compact showBanner={false} />
    </div>
  );
}

function SiteGuarantees({ siteClientIds }: { siteClientIds: readonly string[] }) {
  const props = useServerTableData('guarantee', guaranteesCatalog, linkScope(siteClientIds), [], NEWEST_FIRST);
  return (
    <div className="h-full min-h-[20rem]" data-site-guarantees="">
      <GenericTable {...props} compact showBanner={false} />
    </div>
  );
}

/** The documents, mails and guarantees of a site's client-at-site links, each table mounted once visited. */
export function SiteDocumentTabs({ siteClientIds }: { siteClientIds: readonly string[] }) {
  const { t } = useTranslation('siteSheet');
  const [active, setActive] = useState('documents');
  const [visited, setVisited] = useState<ReadonlySet<string>>(() => new Set(['documents']));
  const tabs = useMemo(
    () => [
      { id: 'documents', label: t('documents.tabs.documents') },
      { id: 'mails', label: t('documents.tabs.mails') },
      { id: 'guarantees', label: t('documents.tabs.guarantees') },
    ],
    [t],
  );
  const open = (id: string) => {
    setActive(id);
    setVisited((v) => (v.has(id) ? v : new Set([...v, id])));
  };
  return (
    <div className="flex h-full min-h-0 flex-col gap-2" data-site-documents="">
      <LazyTabs
        tabs={tabs}
        activeTab={active}
        visitedTabs={visited}
        onTabClick={open}
        tabClassName={(_tab, isActive) => `tab tab-sm whitespace-nowrap${isActive ? ' tab-active' : ''}`}
        renderContent={(id) =>
          id === 'documents' ? (
            <ClientDocumentsSection siteClientIds={siteClientIds} />
          ) : id === 'mails' ? (
            <SiteMails siteClientIds={siteClientIds} />
          ) : (
            <SiteGuarantees siteClientIds={siteClientIds} />
          )
        }
      />
    </div>
  );
}
