import { useCallback, useEffect, useMemo, useState } from 'react';
import { CheckCheck, Shuffle } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { RowSource } from '../../modules/lists/state/RowSource';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import { clientDisplayNameCellTemplate } from '../../modules/tables/cells/clientDisplayNameCellTemplate';
import { dateCellTemplate } from '../../modules/tables/cells/dateCellTemplate';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import { columnFactories } from '../../modules/tables/columns/columnFactories';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import i18next from 'i18next';
import { and, liveChildren, NS, store } from './collectiveShared';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

export interface ConcernedClientsModalProps {
  isOpen: boolean;
  interventionId: string;
  interventionResidenceId: string | null;
  contractClientId: string | null;
  onConfirm: (clientIds: string[]) => void;
  onClose: () => void;
}

const NO_ROW = and([{ Rule: { Id: 'null' } }]);

function choiceCatalogue(): ListCatalog {
  const { boolCol, textCol, dateCol } = columnFactories;
  const label = (field: string) => coreOps.getFieldLabel('collectiveContractClient', field, i18next.language);
  const columns = [
    boolCol('Selected', { width: 60, alias: i18next.t(`${NS}:concernedClients.selectColumn`), editable: true, sortable: false, instantCommit: true }),
    textCol('DisplayName', { width: 280, align: 'left', alias: label('ClientId'), sortable: false, editable: false, cellTemplate: clientDisplayNameCellTemplate, needsRelations: ['physicalEntity', 'legalEntity'] }),
    textCol('Reference', { width: 130, editable: false }),
    dateCol('LastMaintenance', { width: 140, alias: label('LastMaintenance'), editable: false, cellTemplate: dateCellTemplate }),
    dateCol('NextMaintenance', { width: 140, alias: label('NextMaintenance'), editable: false, cellTemplate: dateCellTemplate }),
  ];
  return { entity: 'client', columns, defaultView: { columns: columns.map((c) => c.key) } };
}

/** The residences in scope: the contract client's, narrowed to the campaign's residence when it has one. */
export function eligibleResidenceFilter(contractClientId: string | null, residenceId: string | null): FilterGroup {
  const conditions: unknown[] = [];
  if (contractClientId) conditions.push({ Rule: { PayingClientId: contractClientId } });
  if (residenceId) conditions.push({ Rule: { Id: residenceId } });
  return and(conditions);
}

export function ConcernedClientsModal(props: ConcernedClientsModalProps) {
  if (!props.isOpen) return null;
  return <ChoiceDialog {...props} />;
}

function ChoiceDialog({ interventionId, interventionResidenceId, contractClientId, onConfirm, onClose }: ConcernedClientsModalProps) {
  const { t } = useTranslation(NS);
  // Taken once per opening: the campaign's links not crossed out.
  const [chosen, setChosen] = useState<ReadonlySet<string>>(
    () => new Set(liveChildren('collectiveContractClient', 'CollectiveContractInterventionId', interventionId).map((l) => String(l.ClientId))),
  );
  const [residenceIds, setResidenceIds] = useState<string[] | null>(null);
  useEffect(() => {
    let live = true;
    store('residence')
      .fetchRaw({ pageSize: 50, page: 1, filterTree: eligibleResidenceFilter(contractClientId, interventionResidenceId) })
      .then((answer) => live && setResidenceIds(answer.data.map((r) => String(r.Id))))
      .catch(() => live && setResidenceIds([]));
    return () => {
      live = false;
    };
  }, [contractClientId, interventionResidenceId]);
  const source = useMemo<RowSource>(
    () => ({
      type: 'server',
      baseFilterTree: residenceIds && residenceIds.length > 0 ? and([{ Rule: { ResidenceId: residenceIds.join(',') } }]) : NO_ROW,
    }),
    [residenceIds],
  );
  const catalogue = useMemo(choiceCatalogue, []);
  const list = useListPage({ entityEndpoint: 'client', source, customCatalog: catalogue });
  const pageIds = list.pagination?.displayedItemIds ?? [];
  const data = useMemo(() => {
    const out = new Map<string, EntityRecord>();
    const entries = list.data instanceof Map ? [...list.data.entries()] : Object.entries(list.data);
    for (const [key, record] of entries) out.set(key, { ...record, Selected: chosen.has(key) });
    return out;
  }, [list.data, chosen]);
  const choose = useCallback((updates: { id: string; updates: Record<string, unknown> }[]) => {
    setChosen((current) => {
      const next = new Set(current);
      for (const u of updates) {
        if (!('Selected' in u.updates)) continue;
        if (u.updates.Selected === true) next.add(u.id);
        else next.delete(u.id);
      }
      return next;
    });
  }, []);
  const allChosen = pageIds.length > 0 && pageIds.every((id) => chosen.has(id));
  const extraActions = useMemo<TableExtraAction[]>(
    () => [
      {
        id: 'toggle-all',
        icon: <CheckCheck className="size-4" aria-hidden />,
        tooltip: allChosen ? t('concernedClients.none') : t('concernedClients.all'),
        onClick: () => setChosen(allChosen ? new Set() : new Set(pageIds)),
      },
      {
        id: 'invert',
        icon: <Shuffle className="size-4" aria-hidden />,
        tooltip: t('concernedClients.invert'),
        onClick: () => setChosen((current) => new Set(pageIds.filter((id) => !current.has(id)))),
      },
    ],
    [t, allChosen, pageIds],
  );
  return (
    <ClientModalFrame
      title={t('concernedClients.modalTitle')}
      closeLabel={t('common.cancel')}
      onClose={onClose}
      widthClass="w-[64rem]"
      testId="concerned-clients-modal"
      footer={
        <>
          <span className="mr-auto self-center text-sm" data-chosen-count>
            {t('concernedClients.selected', { count: chosen.size })}
          </span>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" onClick={() => onConfirm([...chosen])}>
            {t('common.validate')}
          </button>
        </>
      }
    >
      <div className="h-[60vh]">
        <GenericTable
          {...list.tableProps}
          data={data}
          getCachedItem={(id) => data.get(id)}
          onUpdateItem={(id, changes) => choose([{ id, updates: changes }])}
          onUpdateItemsBatch={choose}
          isCellModified={() => false}
          columns={list.columns}
          keyExtractor={list.keyExtractor}
          pagination={list.pagination}
          sortState={list.sortProps.sortState}
          onSortChange={list.sortProps.onSortChange}
          extraActions={extraActions}
          availableModes={['cells']}
          compact
        />
      </div>
    </ClientModalFrame>
  );
}
