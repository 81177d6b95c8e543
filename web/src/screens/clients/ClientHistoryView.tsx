import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName, hasStore } from '../../data/stores/storeRegistry';
import { parameterValue } from '../../kit/form/parameterValue';
import { buildSwitchTab } from '../../modules/tables/server/buildSwitchTab';
import type { SwitchTab } from '../../modules/tables/server/SwitchTab';
import { SwitchTableTabs } from '../../modules/tables/server/SwitchTableTabs';
import { ACCOUNTING_ENTRIES_TABLE, CLIENT_HISTORY_TABLES } from './clientHistoryTables';
import { InvoicesHistory } from './InvoicesHistory';
import { PaymentReceiptsHistory } from './PaymentReceiptsHistory';

/** The company whose specific behaviour adds the accounting entries to a client's history. */
const ACCOUNTING_ENTRIES_COMPANY = 'TRELM47';

/** The client's documents, one kind a tab, each table asking the server for its own pages. */
export function ClientHistoryView({ clientId }: { clientId: string }) {
  const { t, i18n } = useTranslation('clientSheet');
  useStoreCache(hasStore('parameter') ? getStoreByName('parameter') : undefined);
  const specific = parameterValue('specific');
  const withEntries = specific === ACCOUNTING_ENTRIES_COMPANY;
  const tabs = useMemo<SwitchTab<string | undefined>[]>(
    () => [
      { id: 'encaissements', label: t('history.tabs.payments'), render: (scope) => (scope ? <PaymentReceiptsHistory clientId={scope} /> : null) },
      { id: 'factures', label: t('history.tabs.invoices'), render: (scope) => (scope ? <InvoicesHistory clientId={scope} /> : null) },
      ...CLIENT_HISTORY_TABLES.map((config) => buildSwitchTab(config, t(config.labelKey))),
      ...(withEntries ? [buildSwitchTab(ACCOUNTING_ENTRIES_TABLE, t(ACCOUNTING_ENTRIES_TABLE.labelKey))] : []),
    ],
    // The language is read through `t`; named so a change of language rebuilds the tabs.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [t, i18n.language, withEntries],
  );
  return (
    <div className="flex h-full min-h-0 flex-col" data-client-history={clientId}>
      <SwitchTableTabs tabs={tabs} scope={clientId} defaultTabId="encaissements" />
    </div>
  );
}
