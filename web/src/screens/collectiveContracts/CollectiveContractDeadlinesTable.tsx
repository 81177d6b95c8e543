import i18next from 'i18next';
import { CalendarPlus, CalendarX, Trash2 } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { notify } from '../../kit/dialogs/notify';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import type { TableExtraAction, TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import { deadlinesCatalogue } from './collectiveCatalogues';
import { ct, idText, NS, saveContract, store } from './collectiveShared';
import { CollectiveContractDeadlineModal, type DeadlineValues } from './CollectiveContractDeadlineModal';
import { ContractChildTable } from './ContractChildTable';
import { useRowActionResolver } from './useRowActionResolver';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

const GENERATE_REFUSALS: Record<string, string> = {
  'service-deleted': 'deadlines.serviceDeleted',
  'missing-dates': 'deadlines.missingDates',
  'deadline-exists': 'deadlines.deadlineExists',
  'unsupported-periodicity': 'deadlines.unsupportedPeriodicity',
};

/** Builds the service's schedule; a refusal says why and leaves the schedule as it was. */
export async function generateServiceSchedule(service: EntityRecord): Promise<void> {
  const title = ct('deadlines.generate');
  const answer = store('collectiveContractService').run((endpoint) => coreOps.executeCommandRule(endpoint, service, 'generate-collective-service-schedule', null));
  if (answer?._refused) {
    notify.warning(ct(GENERATE_REFUSALS[answer._refused] ?? 'deadlines.generateRefused'), title);
    return;
  }
  if (answer?._createdCount === 0) return;
  await saveContract(idText(service.CollectiveContractId));
}

/** Deletes the selected deadlines but the invoiced ones, which the warning lists. */
export async function deleteSelectedDeadlines(service: EntityRecord, ids: readonly string[], canDelete: (d: EntityRecord) => boolean): Promise<void> {
  if (ids.length === 0) return;
  const title = ct('deadlines.deleteTitle');
  if (!(await notify.confirm(ct('deadlines.confirmDeleteSelected', { count: ids.length }), { title }))) return;
  const deadlines = store('collectiveContractDeadline');
  const refused: EntityRecord[] = [];
  let marked = 0;
  for (const id of ids) {
    const d = deadlines.getById(id);
    if (!d) continue;
    if (!canDelete(d)) {
      refused.push(d);
      continue;
    }
    deadlines.markForDeletion(id);
    marked += 1;
  }
  if (marked > 0) await saveContract(idText(service.CollectiveContractId));
  if (refused.length > 0) {
    const reason = translateAccessReason('locks.collectiveContract.echeanceFacturee') ?? '';
    notify.warning(coreOps.refusedDeadlinesWarning(reason, refused), title);
  }
}

/** Deletes the deadlines within the service's period, unless one of them is invoiced. */
export async function deleteServiceSchedule(service: EntityRecord): Promise<void> {
  const title = ct('deadlines.deleteScheduleTitle');
  if (!(await notify.confirm(ct('deadlines.confirmDeleteSchedule'), { title }))) return;
  const answer = store('collectiveContractService').run((endpoint) => coreOps.executeCommandRule(endpoint, service, 'delete-collective-service-schedule', null));
  if (answer?._refused === 'deadline-invoiced') {
    notify.warning(i18next.t('validation:custom.collectiveContract.deadlineAlreadyInvoiced', { defaultValue: "Suppression impossible, l'échéance est facturée" }), title);
    return;
  }
  if (answer?._refused === 'missing-dates') {
    notify.warning(ct('deadlines.missingDates'), title);
    return;
  }
  await saveContract(idText(service.CollectiveContractId));
}

type Dialog = { mode: 'closed' } | { mode: 'create' } | { mode: 'edit'; deadline: EntityRecord };

/** The service's invoicing schedule: each change is saved at once with the contract. */
export function CollectiveContractDeadlinesTable({ service }: { service: EntityRecord }) {
  const { t } = useTranslation(NS);
  const serviceId = String(service.Id);
  const [dialog, setDialog] = useState<Dialog>({ mode: 'closed' });
  const [selected, setSelected] = useState<readonly string[]>([]);
  const serviceAccess = useRowActionResolver('collectiveContractService');
  const deadlineAccess = useRowActionResolver('collectiveContractDeadline');
  const editLines = serviceAccess(service, 'editLines');
  const generate = serviceAccess(service, 'generateSchedule');
  const removeSchedule = serviceAccess(service, 'deleteSchedule');
  const allowed = (a: { level: number }) => a.level === AccessLevel.Modify;
  const canAdd = allowed(editLines);

  const extraActions = useMemo<TableExtraAction[]>(
    () => [
      {
        id: 'generate-schedule',
        icon: <CalendarPlus className="size-4" aria-hidden />,
        tooltip: t('deadlines.generate'),
        reason: allowed(generate) ? undefined : translateAccessReason(generate.reasonKey),
        disabled: !canAdd || !allowed(generate),
        onClick: () => void generateServiceSchedule(store('collectiveContractService').getById(serviceId) ?? service),
      },
      {
        id: 'delete-selected-deadlines',
        icon: <Trash2 className="size-4" aria-hidden />,
        tooltip: t('deadlines.deleteSelected'),
        disabled: selected.length === 0,
        onClick: () => void deleteSelectedDeadlines(service, selected, (d) => allowed(deadlineAccess(d, 'delete'))),
      },
      {
        id: 'delete-schedule',
        icon: <CalendarX className="size-4" aria-hidden />,
        tooltip: t('deadlines.deleteSchedule'),
        reason: allowed(removeSchedule) ? undefined : translateAccessReason(removeSchedule.reasonKey),
        disabled: !allowed(removeSchedule),
        onClick: () => void deleteServiceSchedule(store('collectiveContractService').getById(serviceId) ?? service),
      },
    ],
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the accesses stand for the service
    [t, service, serviceId, selected, canAdd, generate.level, generate.reasonKey, removeSchedule.level, removeSchedule.reasonKey, deadlineAccess],
  );

  const confirm = async (values: DeadlineValues) => {
    const contractId = idText(service.CollectiveContractId);
    const deadlines = store('collectiveContractDeadline');
    if (dialog.mode === 'create') deadlines.createItemLocally({ ...values, CollectiveContractId: contractId, CollectiveContractServiceId: serviceId });
    else if (dialog.mode === 'edit') deadlines.updateItemLocally(String(dialog.deadline.Id), { ...values });
    setDialog({ mode: 'closed' });
    await saveContract(contractId);
  };

  return (
    <>
      <ContractChildTable
        entity="collectiveContractDeadline"
        scope={{ CollectiveContractServiceId: serviceId }}
        catalogue={deadlinesCatalogue}
        onOpen={(r) => setDialog({ mode: 'edit', deadline: r })}
        onAdd={canAdd ? () => setDialog({ mode: 'create' }) : undefined}
        canDelete={false}
        extraActions={extraActions}
        onSelectionChange={(change: TableSelectionChange) => setSelected([...change.selectedRows])}
        title={t('tabs.schedule')}
      />
      <CollectiveContractDeadlineModal
        isOpen={dialog.mode !== 'closed'}
        initial={dialog.mode === 'edit' ? dialog.deadline : null}
        serviceAnnualPrice={typeof service.AnnualPrice === 'number' ? service.AnnualPrice : null}
        onConfirm={(v) => void confirm(v)}
        onClose={() => setDialog({ mode: 'closed' })}
      />
    </>
  );
}
