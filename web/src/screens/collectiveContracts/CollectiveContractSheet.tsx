import { Copy, Info, LayoutList, Percent, PlusCircle, Receipt, RefreshCw } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { FormProvider } from '../../kit/form/FormProvider';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import type { SwitchTab } from '../../modules/tables/server/SwitchTab';
import { SwitchTableTabs } from '../../modules/tables/server/SwitchTableTabs';
import {
  addParcDeviceToCollectiveContract, duplicateCollectiveContract, invoiceCollectiveContract, renewCollectiveContracts,
} from './collectiveContractActions';
import {
  CollectiveContractBillingAddressSection, CollectiveContractBillingSection, CollectiveContractGuaranteesSection,
  CollectiveContractIdentitySection, CollectiveContractMiscSection, CollectiveContractPeriodSection,
} from './collectiveContractSections';
import { CollectiveContractDocumentsTab, CollectiveContractInvoicesTab } from './CollectiveContractDocumentTabs';
import { CollectiveContractInterventionsTab } from './CollectiveContractInterventionsTab';
import { CollectiveContractPriceListTab } from './CollectiveContractPriceListTab';
import { CollectiveContractPriceReviewsTab } from './CollectiveContractPriceReviewsTab';
import { CollectiveContractServicesTab } from './CollectiveContractServicesTab';
import { idText, NS, store, text } from './collectiveShared';

export interface CollectiveContractSheetProps {
  entityId: string;
  initialTab?: string;
}

/**
 * The sheet of one collective contract: its record in six sections, and its services,
 * campaigns, price list, invoices, documents and price reviews, all held in the stores and
 * saved with it.
 */
export function CollectiveContractSheet({ entityId, initialTab = 'information' }: CollectiveContractSheetProps) {
  const { t } = useTranslation(NS);
  const sheet = useSheet({ endpoint: 'collectiveContract', id: entityId });
  const contract = sheet.item;
  const hasId = Boolean(idText(contract.Id)) && !store('collectiveContract').isItemCreated(entityId);

  const details = useMemo<SwitchTab<string>[]>(
    () => [
      { id: 'services', label: t('tabs.services'), render: (id) => <CollectiveContractServicesTab entityId={id} /> },
      { id: 'interventions', label: t('tabs.interventions'), render: (id) => <CollectiveContractInterventionsTab entityId={id} /> },
      { id: 'priceList', label: t('tabs.priceList'), render: (id) => <CollectiveContractPriceListTab entityId={id} /> },
      { id: 'invoices', label: t('tabs.invoices'), render: (id) => <CollectiveContractInvoicesTab entityId={id} /> },
      { id: 'documents', label: t('tabs.documents'), render: (id) => <CollectiveContractDocumentsTab entityId={id} /> },
    ],
    [t],
  );

  const tabs = useMemo<SheetTabDef[]>(
    () => [
      {
        id: 'information',
        label: t('tabs.information'),
        icon: Info,
        layout: 'scroll',
        render: () => (
          <FormProvider storeName="collectiveContract" itemId={entityId}>
            <SectionGrid columns={2} spans={[1, 1, 1, 1, 1, 1]}>
              <CollectiveContractIdentitySection />
              <CollectiveContractPeriodSection />
              <CollectiveContractBillingSection />
              <CollectiveContractGuaranteesSection />
              <CollectiveContractBillingAddressSection />
              <CollectiveContractMiscSection />
            </SectionGrid>
          </FormProvider>
        ),
      },
      {
        id: 'details',
        label: t('tabs.details'),
        icon: LayoutList,
        layout: 'fill',
        keepMounted: true,
        render: () => (hasId ? <SwitchTableTabs tabs={details} scope={entityId} defaultTabId="services" /> : null),
      },
      {
        id: 'priceReviews',
        label: t('tabs.priceReviews'),
        icon: Percent,
        layout: 'scroll',
        keepMounted: true,
        render: () => (hasId ? <CollectiveContractPriceReviewsTab entityId={entityId} /> : null),
      },
    ],
    [t, entityId, hasId, details],
  );

  const customActions = useMemo<BannerActionButton[]>(() => {
    // The actions read the contract as it is when clicked.
    const current = () => store('collectiveContract').getById(entityId) ?? contract;
    return [
      { id: 'addParcDevice', icon: PlusCircle, title: t('actions.addParcDevice'), disabled: !hasId, onClick: () => addParcDeviceToCollectiveContract(current()) },
      { id: 'duplicate', icon: Copy, title: t('actions.duplicate'), disabled: !hasId, onClick: () => void duplicateCollectiveContract(current()) },
      { id: 'invoice', icon: Receipt, title: t('actions.invoiceCollective'), disabled: !hasId, onClick: invoiceCollectiveContract },
      { id: 'renew', icon: RefreshCw, title: t('actions.renew'), disabled: !hasId, onClick: () => void renewCollectiveContracts([current()]) },
    ];
    // The record's changes re-render the sheet; the list is rebuilt only when the id comes or goes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [hasId, entityId, t]);

  const badges = useMemo<SheetBadge[]>(
    () => [contract.Obsolete === true ? { variant: 'warning', text: t('status.obsolete') } : { variant: 'success', text: t('status.active') }],
    [contract.Obsolete, t],
  );

  return (
    <EntitySheet
      endpoint="collectiveContract"
      entityId={entityId}
      entityType={t('title.entityType')}
      title={text(contract.CollectiveContractNumber) || t('title.new')}
      subtitle={text(contract.CollectiveContractName)}
      badges={badges}
      customActions={customActions}
      tabs={tabs}
      defaultTab={initialTab}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}
