import {
  ArrowLeftRight, CalendarPlus, FileText, FolderOpen, History, Info, Landmark, MapPin, MapPinned, Package, PhoneCall,
  Receipt, Repeat, TriangleAlert, UserPlus, Users, Wrench,
} from 'lucide-react';
import { type ReactNode, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { FormProvider } from '../../kit/form/FormProvider';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import {
  billContractsFromClient, changeOccupant, createAppointmentFromClient, createCallFromClient, geolocateClient,
  planPeriodicMaintenanceFromClient, reassignClientData,
} from './clientActions';
import {
  ClientAccountingSection, ClientChorusSection, ClientInvoicingSection, ClientMiscSection, ClientObservationsSection,
  ClientPaymentSection, ClientTariffSection,
} from './clientAccountingSections';
import { ClientCommercialSection, ClientContactSection, ClientInfoSection, ClientStatusSection, ClientTrackingSection } from './clientFicheSections';
import { ClientInformationSection } from './ClientInformationSection';
import { ClientAddressesSection } from './ClientAddressesTable';
import { ClientSitesTab } from './ClientSitesTab';
import { ClientSponsorshipTab } from './ClientSponsorshipTab';
import { ClientAnomaliesTab } from './ClientAnomaliesTab';
import { ClientContractsTable } from './ClientContractsTable';
import { ClientDocumentsSection } from './ClientDocumentsSection';
import { ClientHistoryView } from './ClientHistoryView';
import { ClientParcTab } from './ClientParcTab';
import { FavoriteClientSite } from './FavoriteClientSite';
import { useClientBanner } from './useClientBanner';

// Loaded with the client, in this order.
const RELATIONS = [
  'siteClient',
  'siteClient.site.siteDevice',
  'siteClient.contract',
  'contractAsPayer',
  'siteClient.clientDocument',
  'anomaly',
  'clientAddress',
  'clientInformation',
] as const;

export interface ClientSheetProps {
  entityId: string;
  initialTab?: string;
}

/**
 * The sheet of one client: the banner with its name, reference and status badges and the
 * client's actions, and the tabs of its record, accounting settings, sites, installed base,
 * contracts, history, documents, anomalies, addresses and sponsorship.
 */
export function ClientSheet({ entityId, initialTab = 'fiche' }: ClientSheetProps) {
  const { t } = useTranslation('clientSheet');
  const sheet = useSheet({ endpoint: 'client', id: entityId, relations: RELATIONS });
  const client = sheet.item;
  const banner = useClientBanner(client, entityId);
  const hasId = typeof client.Id === 'string' && client.Id !== '';
  const relationsLoading = sheet.relations.isLoading;

  const tabs = useMemo<SheetTabDef[]>(() => {
    const withId = (render: () => ReactNode) => () => (entityId ? render() : null);
    return [
      {
        id: 'fiche',
        label: t('title.entityType'),
        icon: Info,
        render: () => (
          <FormProvider storeName="client" itemId={entityId}>
            <SectionGrid columns={6} spans={[3, 3, 6, 2, 2, 2]}>
              <ClientInfoSection />
              <ClientContactSection />
              <FavoriteClientSite clientId={entityId} relationsLoading={relationsLoading} />
              <ClientCommercialSection />
              <ClientTrackingSection />
              <ClientStatusSection />
            </SectionGrid>
          </FormProvider>
        ),
      },
      {
        id: 'comptabilite',
        label: t('sections.accounting'),
        icon: Landmark,
        render: () => (
          <FormProvider storeName="client" itemId={entityId}>
            <SectionGrid columns={6} spans={[3, 2, 1, 3, 3, 6, 6, 6]}>
              <ClientPaymentSection />
              <ClientTariffSection />
              <ClientAccountingSection />
              <ClientInvoicingSection />
              <ClientChorusSection />
              <ClientObservationsSection />
              <ClientInformationSection clientId={entityId} />
              <ClientMiscSection />
            </SectionGrid>
          </FormProvider>
        ),
      },
      { id: 'sites', label: t('tabs.sites'), icon: MapPin, layout: 'fill', render: withId(() => <ClientSitesTab clientId={entityId} />) },
      { id: 'parc', label: t('tabs.park'), icon: Wrench, layout: 'fill', render: withId(() => <ClientParcTab clientId={entityId} />) },
      { id: 'contrats', label: t('tabs.contracts'), icon: FileText, layout: 'fill', render: withId(() => <ClientContractsTable clientId={entityId} />) },
      { id: 'historique', label: t('tabs.history'), icon: History, layout: 'fill', keepMounted: true, render: withId(() => <ClientHistoryView clientId={entityId} />) },
      { id: 'documents', label: t('tabs.documents'), icon: FolderOpen, layout: 'fill', render: withId(() => <ClientDocumentsSection clientId={entityId} />) },
      { id: 'anomalies', label: t('tabs.anomalies'), icon: TriangleAlert, layout: 'fill', render: withId(() => <ClientAnomaliesTab clientId={entityId} />) },
      { id: 'adresses', label: t('tabs.addresses'), icon: Package, layout: 'fill', render: () => <ClientAddressesSection clientId={entityId} /> },
      { id: 'parrainage', label: t('tabs.sponsorship'), icon: UserPlus, render: withId(() => <ClientSponsorshipTab clientId={entityId} />) },
    ];
  }, [entityId, relationsLoading, t]);

  const customActions = useMemo<BannerActionButton[]>(() => {
    if (!hasId) return [];
    // The actions read the client as it is when clicked.
    const current = () => getStoreByName('client')!.getById(entityId) ?? client;
    return [
      { id: 'createCall', icon: PhoneCall, title: t('actions.createCall'), onClick: () => void createCallFromClient(current()) },
      { id: 'createAppointment', icon: CalendarPlus, title: t('actions.createAppointment'), onClick: () => void createAppointmentFromClient(current()) },
      { id: 'billContracts', icon: Receipt, title: t('actions.billContracts'), onClick: () => void billContractsFromClient(current()) },
      { id: 'planPeriodicMaintenance', icon: Repeat, title: t('actions.planPeriodicMaintenance'), onClick: () => planPeriodicMaintenanceFromClient(current()) },
      { id: 'geolocate', icon: MapPinned, title: t('actions.geolocate'), onClick: () => void geolocateClient(current(), true) },
      { id: 'reassignData', icon: Users, title: t('actions.reassignClientData'), onClick: () => reassignClientData() },
      { id: 'changeOccupant', icon: ArrowLeftRight, title: t('actions.changeOccupant'), onClick: () => changeOccupant() },
    ];
    // The record's changes re-render the sheet; the list is rebuilt only when the id comes or goes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [hasId, entityId, t]);

  return (
    <EntitySheet
      endpoint="client"
      entityId={entityId}
      entityType={t('title.entityType')}
      title={banner.title}
      subtitle={banner.subtitle}
      badges={banner.badges}
      customActions={customActions}
      tabs={tabs}
      defaultTab={initialTab}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}
