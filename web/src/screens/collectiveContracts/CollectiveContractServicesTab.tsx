import { ClipboardList } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useFilteredStoreByFields } from '../../data/hooks/useFilteredStoreByFields';
import { servicesCatalogue } from './collectiveCatalogues';
import { ct, formatEuro, NS, openChildSheet, store } from './collectiveShared';
import { ContractChildTable } from './ContractChildTable';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

/** Opens the sheet of one service in its own tab. */
export function openCollectiveContractServiceSheet(id: string): void {
  openChildSheet('collectiveContractService', id, ct('serviceSheet.entityType'), 'CollectiveContractServiceSheet');
}

/** The total of the services' amounts, those crossed out left aside and a missing amount as 0. */
export function servicesTotal(services: readonly { Id?: unknown; TotalAmount?: unknown }[], deleted: ReadonlySet<string>): number {
  const amounts = services.filter((s) => !deleted.has(String(s.Id))).map((s) => (typeof s.TotalAmount === 'number' ? s.TotalAmount : null));
  return coreOps.sumMoney(amounts, 'EUR');
}

export function CollectiveContractServicesTab({ entityId }: { entityId: string }) {
  const { t } = useTranslation(NS);
  const services = store('collectiveContractService');
  const conditions = useMemo(() => [{ field: 'CollectiveContractId', value: entityId }], [entityId]);
  const rows = useFilteredStoreByFields(services, conditions);
  const deleted = new Set(useDeletedIds(services));
  const total = servicesTotal(rows, deleted);
  return (
    <ContractChildTable
      entity="collectiveContractService"
      scope={{ CollectiveContractId: entityId }}
      catalogue={servicesCatalogue}
      onOpen={(r) => openCollectiveContractServiceSheet(String(r.Id))}
      onCreated={openCollectiveContractServiceSheet}
      title={t('tabs.services')}
      icon={<ClipboardList className="size-4" aria-hidden />}
      footer={
        <div className="border-t border-base-300 px-3 py-2 text-right text-sm font-semibold" data-services-total>
          {t('services.total')} {formatEuro(total)}
        </div>
      }
    />
  );
}
