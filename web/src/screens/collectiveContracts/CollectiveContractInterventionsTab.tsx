import { CalendarClock, CalendarRange } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import { campaignsCatalogue, headedByKeys } from './collectiveCatalogues';
import { ct, NS, openChildSheet } from './collectiveShared';
import { ContractChildTable } from './ContractChildTable';
import { openCollectiveCampaignModal, openCollectivePeriodicModal } from './planning/openPlanningModals';

/** Opens the sheet of one campaign in its own tab. */
export function openCollectiveContractInterventionSheet(id: string): void {
  openChildSheet('collectiveContractIntervention', id, ct('interventionSheet.entityType'), 'CollectiveContractInterventionSheet');
}

export function CollectiveContractInterventionsTab({ entityId }: { entityId: string }) {
  const { t, i18n } = useTranslation(NS);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the headers follow the interface language
  const catalogue = useMemo(() => headedByKeys(campaignsCatalogue), [i18n.language]);
  const extraActions = useMemo<TableExtraAction[]>(
    () => [
      { id: 'plan-periodic', icon: <CalendarRange className="size-4" aria-hidden />, tooltip: t('interventions.planPeriodic'), onClick: openCollectivePeriodicModal },
      { id: 'plan-non-periodic', icon: <CalendarClock className="size-4" aria-hidden />, tooltip: t('interventions.planNonPeriodic'), onClick: openCollectiveCampaignModal },
    ],
    [t],
  );
  return (
    <ContractChildTable
      entity="collectiveContractIntervention"
      scope={{ CollectiveContractId: entityId }}
      catalogue={catalogue}
      onOpen={(r) => openCollectiveContractInterventionSheet(String(r.Id))}
      onCreated={openCollectiveContractInterventionSheet}
      extraActions={extraActions}
      title={t('tabs.interventions')}
    />
  );
}
