import { FileText, MessageSquarePlus, Wrench } from 'lucide-react';
import { createElement, useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { DocumentLinesDrawer, type DocumentLinesKind, type LineInsertion } from '../../modules/lines/components/DocumentLinesDrawer';
import { AddContractLinesModal } from '../../modules/quotations/components/AddContractLinesModal';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import { createSalesLine } from './createSalesLine';
import { addContractLines, addDeviceParc, loadInvoiceContracts } from './invoiceCommands';
import { InvoiceLineEditor } from './InvoiceLineEditor';

export const INVOICE_LINES: DocumentLinesKind = {
  documentEndpoint: 'invoice',
  lineEndpoint: 'invoiceLine',
  scopeField: 'InvoiceId',
  namespace: 'invoiceSheet',
  commentFlag: null,
  createLine: (invoiceId, fields) => createSalesLine('invoice', invoiceId, fields),
  renderEditor: (id) => <InvoiceLineEditor lineId={id} />,
  linesAction: 'editLines',
};

type Mode = 'contract' | 'parc';

/** The invoice's lines: the shared lines drawer with the contract, parc and comment tools. */
export function InvoiceLinesDrawer({ invoiceId }: { invoiceId: string }) {
  const { t } = useTranslation('invoiceSheet');
  const contractAccess = useActionAccess('invoice', 'addContractLines', invoiceId);
  const parcAccess = useActionAccess('invoice', 'addDeviceParc', invoiceId);
  const commentAccess = useActionAccess('invoice', 'addCommentLine', invoiceId);
  const [mode, setMode] = useState<Mode | null>(null);
  const [contracts, setContracts] = useState<readonly EntityRecord[]>([]);
  const [isLoading, setLoading] = useState(false);
  const invoice = () => getStoreByName('invoice')?.getById(invoiceId);
  const open = async (next: Mode) => {
    const current = invoice();
    if (!current) return;
    setMode(next);
    setLoading(true);
    setContracts(await loadInvoiceContracts(current));
    setLoading(false);
  };
  const tools = useCallback(
    (insertion: LineInsertion, frozen: boolean): TableExtraAction[] => {
      const make = (id: string, icon: typeof FileText, tooltip: string, access: typeof contractAccess, onClick: () => void, variant = 'btn-ghost'): TableExtraAction => ({
        id,
        icon: createElement(icon, { size: 16 }),
        tooltip: (access.level === AccessLevel.ReadOnly ? translateAccessReason(access.reasonKey) : undefined) ?? tooltip,
        variant,
        disabled: frozen || access.level !== AccessLevel.Modify,
        onClick,
      });
      return [
        make('addContractLines', FileText, t('lines.addContract'), contractAccess, () => void open('contract')),
        make('addDeviceParc', Wrench, t('lines.addParc'), parcAccess, () => void open('parc')),
        make('addCommentLine', MessageSquarePlus, t('lines.addComment'), commentAccess, () => insertion.addLine({ Type: 'C' }), 'btn-ghost text-warning'),
      ];
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [t, contractAccess.level, parcAccess.level, commentAccess.level, contractAccess.reasonKey, parcAccess.reasonKey],
  );
  return (
    <DocumentLinesDrawer kind={INVOICE_LINES} documentId={invoiceId} tools={tools}>
      <AddContractLinesModal
        isOpen={mode !== null}
        contracts={contracts}
        isLoading={isLoading}
        title={mode === 'parc' ? t('contractModal.parcTitle') : t('contractModal.title')}
        showIncludeDevices={false}
        onClose={() => setMode(null)}
        onConfirm={(contractId) => {
          const chosen = mode;
          setMode(null);
          const current = invoice();
          if (current) void (chosen === 'parc' ? addDeviceParc(current, contractId) : addContractLines(current, contractId));
        }}
      />
    </DocumentLinesDrawer>
  );
}
