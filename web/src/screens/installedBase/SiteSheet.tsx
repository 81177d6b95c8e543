import { FileText, FolderOpen, History, Info, Users, Wrench } from 'lucide-react';
import { type ReactNode, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { PrimarySiteSection } from '../../modules/sites/components/PrimarySiteSection';
import { buildSwitchTab } from '../../modules/tables/server/buildSwitchTab';
import { SwitchTableTabs } from '../../modules/tables/server/SwitchTableTabs';
import { ContractsTable } from '../clients/ContractsTable';
import { siteParkFilterCatalog } from '../clients/clientParcCatalog';
import { ScopedDeviceParkTable } from '../clients/ScopedDeviceParkTable';
import { SiteClientsTab } from './SiteClientsTab';
import { SiteDocumentTabs } from './SiteDocumentTabs';
import { SITE_HISTORY_TABLES } from './siteHistoryTables';

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const text = (v: unknown) => (typeof v === 'string' ? v.trim() : '');

function SiteHistory({ siteId }: { siteId: string }) {
  const { t, i18n } = useTranslation('siteSheet');
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the language is read through `t`
  const tabs = useMemo(() => SITE_HISTORY_TABLES.map((config) => buildSwitchTab(config, t(config.labelKey))), [t, i18n.language]);
  return (
    <div className="flex h-full min-h-0 flex-col" data-site-history={siteId}>
      <SwitchTableTabs tabs={tabs} scope={siteId} defaultTabId="appointments" />
    </div>
  );
}

const PARK_OMITTED = ['_grouped.Address', '_grouped.SiteDeviceDates'];

/** The devices at the site; a row created here is a device placed at the site from today. */
function SitePark({ siteId }: { siteId: string }) {
  const matchesScope = useMemo(() => ({ SiteId: siteId }), [siteId]);
  return <ScopedDeviceParkTable matchesScope={matchesScope} omittedColumns={PARK_OMITTED} filterCatalog={siteParkFilterCatalog} createAtSite={siteId} />;
}

/**
 * The sheet of a site, a place where devices are installed: its information, its clients, its
 * device park, the contracts and history of its client-at-site links, and their documents.
 */
export function SiteSheet({ entityId, initialTab = 'information' }: { entityId: string; initialTab?: string }) {
  const { t } = useTranslation('siteSheet');
  const sheet = useSheet({ endpoint: 'site', id: entityId, relations: ['siteClient'] });
  const site = sheet.item;
  const hasId = idOf(site.Id) !== null;
  const address = useStoreItem(getStoreByName('address'), idOf(site.AddressId));
  const town = [text(address?.City), text(address?.Zip)].filter((p) => p !== '').join(' ');
  const links = useStoreCache(getStoreByName('siteClient'));
  const linkKey = links
    .filter((l) => l.SiteId === entityId)
    .map((l) => String(l.Id))
    .join(',');
  const linkIds = useMemo(() => (linkKey === '' ? [] : linkKey.split(',')), [linkKey]);
  const badges = useMemo<SheetBadge[]>(() => (hasId ? [{ variant: 'warning', text: t('badges.inDevelopment') }] : []), [hasId, t]);
  const tabs = useMemo<SheetTabDef[]>(() => {
    const withId = (render: () => ReactNode) => () => (hasId ? render() : null);
    return [
      { id: 'information', label: t('sections.information'), icon: Info, keepMounted: true, render: withId(() => <PrimarySiteSection siteId={entityId} title={t('sections.site')} />) },
      { id: 'clients', label: t('sections.clients'), icon: Users, layout: 'fill', keepMounted: true, render: withId(() => <SiteClientsTab siteId={entityId} />) },
      { id: 'parc', label: t('sections.parc'), icon: Wrench, layout: 'fill', keepMounted: true, render: () => (hasId ? <SitePark siteId={entityId} /> : null) },
      { id: 'contrats', label: t('sections.contracts'), icon: FileText, layout: 'fill', keepMounted: true, render: withId(() => <ContractsTable siteClientIds={linkIds} scope="site" drawerDefaultCollapsed={false} />) },
      { id: 'history', label: t('sections.history'), icon: History, layout: 'fill', keepMounted: true, render: withId(() => <SiteHistory siteId={entityId} />) },
      { id: 'documents', label: t('sections.documents'), icon: FolderOpen, layout: 'fill', keepMounted: true, render: () => <SiteDocumentTabs siteClientIds={linkIds} /> },
    ];
  }, [t, hasId, entityId, linkIds]);
  return (
    <EntitySheet
      endpoint="site"
      entityId={entityId}
      entityType={t('title.entityType')}
      title={text(site.Name) || t('title.newSite')}
      subtitle={town || text(site.Name)}
      badges={badges}
      tabs={tabs}
      defaultTab={initialTab}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}
