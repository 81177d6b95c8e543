import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import type { SwitchTableConfig } from '../../modules/tables/server/SwitchTableConfig';

export interface HistoryMasterDetailProps {
  master: SwitchTableConfig<string | undefined>;
  detail: SwitchTableConfig<string | undefined>;
  clientId: string;
  /** Side by side (receipts) or stacked (invoices). */
  layout: 'row' | 'column';
  /** The document a double click on an allocation opens. */
  openAllocation: (allocation: EntityRecord) => void;
}

function MasterTable({ config, clientId, onSelect }: { config: SwitchTableConfig<string | undefined>; clientId: string; onSelect: (id: string) => void }) {
  const { t } = useTranslation('clientSheet');
  const props = config.useTable(clientId);
  const onSelectionChange = useCallback(
    ({ selectedRows }: TableSelectionChange) => {
      const first = [...selectedRows][0];
      // Unselecting keeps the remembered row.
      if (first) onSelect(first);
    },
    [onSelect],
  );
  return <GenericTable {...props} compact sectionTitle={t(config.labelKey)} onSelectionChange={onSelectionChange} />;
}

function DetailTable({ config, masterId, onOpen }: { config: SwitchTableConfig<string | undefined>; masterId: string | undefined; onOpen: (r: EntityRecord) => void }) {
  const props = config.useTable(masterId);
  return <GenericTable {...props} compact showBanner={false} onRowDoubleClick={onOpen} onCellDoubleClick={(r) => onOpen(r)} />;
}

/** A master table of the client's documents beside the allocations of the row last selected in it. */
export function HistoryMasterDetail({ master, detail, clientId, layout, openAllocation }: HistoryMasterDetailProps) {
  const [remembered, setRemembered] = useState<string | undefined>(undefined);
  return (
    <div className={`flex h-full min-h-0 gap-2 ${layout === 'row' ? 'flex-row' : 'flex-col'}`} data-history-master={master.id}>
      <div className={layout === 'row' ? 'min-w-0 flex-1' : 'min-h-0 basis-2/3'}>
        <MasterTable config={master} clientId={clientId} onSelect={setRemembered} />
      </div>
      <div className={layout === 'row' ? 'w-[530px] shrink-0' : 'min-h-0 basis-1/3'} data-history-detail={remembered ?? ''}>
        <DetailTable config={detail} masterId={remembered} onOpen={openAllocation} />
      </div>
    </div>
  );
}
