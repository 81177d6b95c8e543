import { FileSpreadsheet, TrendingUp } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import { priceListCatalogue } from './collectiveCatalogues';
import { CollectiveContractPriceListImportModal, type PriceListImportPayload } from './CollectiveContractPriceListImportModal';
import { ct, NS, openChildSheet, postCollectiveAction, saveContract, segment, store } from './collectiveShared';
import { ContractChildTable } from './ContractChildTable';
import { UpdateCampaignsModal } from './UpdateCampaigns';

/** Opens the sheet of one price list line in its own tab. */
export function openCollectiveContractArticleSheet(id: string): void {
  openChildSheet('collectiveContractArticle', id, ct('articleSheet.entityType'), 'CollectiveContractArticleSheet');
}

/** Saves the contract, then asks for the workbook; the server reads it. */
export async function importCollectiveContractPriceList(contractId: string): Promise<void> {
  await saveContract(contractId);
  const label = ct('priceListImport.action');
  mountDetachedRoot(
    (close) => (
      <CollectiveContractPriceListImportModal
        onClose={close}
        onConfirm={(payload: PriceListImportPayload) => {
          close();
          void postCollectiveAction(`collectiveContract/${segment(contractId)}/import-price-list`, payload, label, ct('priceListImport.done'));
        }}
      />
    ),
    MODAL_LAYER_CLASS,
  );
}

export function openUpdateCampaignsModal(contractId: string): void {
  mountDetachedRoot((close) => <UpdateCampaignsModal isOpen entityId={contractId} onClose={close} />, MODAL_LAYER_CLASS);
}

export function CollectiveContractPriceListTab({ entityId }: { entityId: string }) {
  const { t } = useTranslation(NS);
  // The current prices follow the price store.
  const prices = useStoreVersion(store('collectiveContractArticlePrice'));
  const extraActions = useMemo<TableExtraAction[]>(
    () => [
      { id: 'import-price-list', icon: <FileSpreadsheet className="size-4" aria-hidden />, tooltip: t('priceListImport.action'), onClick: () => void importCollectiveContractPriceList(entityId) },
      { id: 'update-campaigns', icon: <TrendingUp className="size-4" aria-hidden />, tooltip: t('updateCampaigns.title'), onClick: () => openUpdateCampaignsModal(entityId) },
    ],
    [t, entityId],
  );
  return (
    <ContractChildTable
      entity="collectiveContractArticle"
      scope={{ CollectiveContractId: entityId }}
      catalogue={priceListCatalogue}
      onOpen={(r) => openCollectiveContractArticleSheet(String(r.Id))}
      onCreated={openCollectiveContractArticleSheet}
      extraActions={extraActions}
      redrawOn={prices}
      title={t('tabs.priceList')}
    />
  );
}
