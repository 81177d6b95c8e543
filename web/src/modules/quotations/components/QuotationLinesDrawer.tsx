import { CopyPlus, FileText, MessageSquarePlus, Sigma, Wrench } from 'lucide-react';
import { createElement, useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { DocumentLinesDrawer, type DocumentLinesKind, type LineInsertion } from '../../lines/components/DocumentLinesDrawer';
import type { TableExtraAction } from '../../tables/components/GenericTableProps';
import { useContractLineTool } from '../hooks/useContractLineTool';
import { createQuotationLine } from '../utils/createQuotationLine';
import { applyAddLinesFromQuotation } from '../utils/quotationCommands';
import { QuotationLineEditor } from './QuotationLineEditor';
import { QuotationLinesPickerModal } from './QuotationLinesPickerModal';

const QUOTATION_LINES: DocumentLinesKind = {
  documentEndpoint: 'quotation',
  lineEndpoint: 'quotationLine',
  scopeField: 'QuotationId',
  namespace: 'quotationSheet',
  commentFlag: 'ForQuotation',
  createLine: createQuotationLine,
  renderEditor: (id) => <QuotationLineEditor lineId={id} />,
};

/**
 * The quotation's lines: the shared lines drawer with the quotation's five tools (contract,
 * parc, lines of another quotation, sub-total, comment) and its line editor.
 */
export function QuotationLinesDrawer({ quotationId, isReadOnly = false }: { quotationId: string; isReadOnly?: boolean }) {
  const { t } = useTranslation('quotationSheet');
  const tool = useContractLineTool(quotationId);
  const [picking, setPicking] = useState(false);
  const tools = useCallback(
    (insertion: LineInsertion, frozen: boolean): TableExtraAction[] => {
      const make = (id: string, icon: typeof Sigma, tooltip: string, onClick: () => void, variant = 'btn-ghost'): TableExtraAction => ({
        id,
        icon: createElement(icon, { size: 16 }),
        tooltip,
        variant,
        disabled: frozen,
        onClick,
      });
      const subTotal = t('lines.subTotalLabel');
      return [
        make('addContractLines', FileText, t('lines.addContract'), () => void tool.openContract()),
        make('addDeviceParc', Wrench, t('lines.addParc'), () => void tool.openParc()),
        make('addQuotationLines', CopyPlus, t('lines.addQuotation'), () => setPicking(true)),
        make('addSubtotalLine', Sigma, t('lines.addSubTotal'), () => insertion.addLine({ Type: 'C', SubTotal: true, NoTotal: true, Label: subTotal, RtfLabel: subTotal })),
        make('addCommentLine', MessageSquarePlus, t('lines.addComment'), () => insertion.addLine({ Type: 'C' }), 'btn-ghost text-warning'),
      ];
    },
    [t, tool],
  );
  return (
    <DocumentLinesDrawer kind={QUOTATION_LINES} documentId={quotationId} isReadOnly={isReadOnly} tools={tools}>
      {tool.modal}
      <QuotationLinesPickerModal
        isOpen={picking}
        title={t('lines.addQuotation')}
        preselectAll
        onClose={() => setPicking(false)}
        onConfirm={(sourceId, lineIds) => {
          const current = getStoreByName('quotation')?.getById(quotationId);
          if (current) applyAddLinesFromQuotation(current, sourceId, lineIds);
          setPicking(false);
        }}
      />
    </DocumentLinesDrawer>
  );
}
