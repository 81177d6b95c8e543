import { ClipboardList, CopyPlus, FileText, MessageSquarePlus, PackagePlus, Wrench } from 'lucide-react';
import { createElement, useCallback, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { DocumentLinesDrawer, type DocumentLinesKind, type LineInsertion } from '../../modules/lines/components/DocumentLinesDrawer';
import { QuotationLinesPickerModal } from '../../modules/quotations/components/QuotationLinesPickerModal';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import { AppointmentLineEditor } from './AppointmentLineEditor';
import { openMovementLinesDialog, openParcDevicesDialog } from './openAppointmentDialogs';
import * as coreOps from '../../modules/appointments/coreOps';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);

/**
 * Creates a line of the appointment locally: the appointment line's defaults, the caller's
 * fields, then the article as a change of its own so that the article rules fill the line.
 */
export function createAppointmentLine(appointmentId: string | null | undefined, fields: Record<string, unknown>): string {
  if (!appointmentId) throw new Error('appointmentId requis pour créer une ligne');
  const store = getStoreByName('appointmentLine')!;
  const { ArticleId: articleId, ...own } = fields;
  const defaults = coreOps.appointmentLineDefaults(appointmentId);
  const id = store.createItemLocally({ ...defaults, ...own, AppointmentId: appointmentId });
  if (typeof articleId === 'string' && articleId !== '') store.updateItemLocally(id, { ArticleId: articleId });
  return id;
}

function runCommand(appointmentId: string, command: string, params: Record<string, unknown> | null): Record<string, unknown> | null {
  const current = getStoreByName('appointment')!.getById(appointmentId);
  return current ? getStoreByName('appointment')!.run((endpoint) => coreOps.executeCommandRule(endpoint, current, command, params)) : null;
}

/** "Ajouter le parc": the contract's devices, else the site's park; "Pas de contrat particulier" when nothing came. */
function addParcLines(appointmentId: string, t: (key: string) => string): void {
  const appointment = getStoreByName('appointment')!.getById(appointmentId);
  if (!appointment) return;
  let answer: Record<string, unknown> | null;
  if (textOf(appointment.ContractId)) answer = runCommand(appointmentId, 'appointment-add-contract-lines', { withDevices: true });
  else if (appointment.UnderContract === true) return void notify.info(t('lines.noPrivateContract'));
  else answer = runCommand(appointmentId, 'appointment-add-parc-lines', { withDevices: true });
  if (answer?._createdCount === 0) notify.info(t('lines.noPrivateContract'));
}

export const APPOINTMENT_LINES: DocumentLinesKind = {
  documentEndpoint: 'appointment',
  lineEndpoint: 'appointmentLine',
  scopeField: 'AppointmentId',
  namespace: 'appointmentSheet',
  commentFlag: 'ForIntervention',
  createLine: createAppointmentLine,
  renderEditor: (id) => <AppointmentLineEditor lineId={id} />,
};

const TOOL_ICONS = { addParcLines: Wrench, addContractLines: FileText, addMovementLines: PackagePlus, addQuotationLines: CopyPlus, createParcDevices: ClipboardList, addCommentLine: MessageSquarePlus } as const;
type ToolId = keyof typeof TOOL_ICONS;
const TOOL_IDS = Object.keys(TOOL_ICONS) as ToolId[];

/**
 * The appointment's lines in the shared lines drawer (the appointment-line catalogue's views
 * and filters, the libraries and the line editor), with the six line tools judged by the
 * appointment's locks and the payers' cell marked once the line's payer links changed.
 */
export function AppointmentLinesDrawer({ appointmentId }: { appointmentId: string }) {
  const { t } = useTranslation('appointmentSheet');
  const appointment = useStoreItem(getStoreByName('appointment'), appointmentId);
  const links = useStoreVersion(getStoreByName('invoicePayingClient'));
  const changedPayers = useMemo(() => new Set(coreOps.changedPayerLineIds()), [links]);
  const payersModified = useCallback((lineId: string, columnKey: string) => (columnKey === 'Payers' ? changedPayers.has(lineId) : undefined), [changedPayers]);
  const [picking, setPicking] = useState(false);
  const access: Record<ToolId, ReturnType<typeof useActionAccess>> = {
    addParcLines: useActionAccess('appointment', 'addParcLines', appointmentId),
    addContractLines: useActionAccess('appointment', 'addContractLines', appointmentId),
    addMovementLines: useActionAccess('appointment', 'addMovementLines', appointmentId),
    addQuotationLines: useActionAccess('appointment', 'addQuotationLines', appointmentId),
    createParcDevices: useActionAccess('appointment', 'createParcDevices', appointmentId),
    addCommentLine: useActionAccess('appointment', 'addCommentLine', appointmentId),
  };
  const accessKey = TOOL_IDS.map((id) => `${access[id].level}:${access[id].reasonKey ?? ''}`).join(',');
  const tools = useCallback(
    (insertion: LineInsertion, frozen: boolean): TableExtraAction[] => {
      const run: Record<ToolId, () => void> = {
        addParcLines: () => addParcLines(appointmentId, t),
        addContractLines: () => void runCommand(appointmentId, 'appointment-add-contract-lines', { withDevices: false }),
        addMovementLines: () => void openMovementLinesDialog(appointmentId),
        addQuotationLines: () => setPicking(true),
        createParcDevices: () => openParcDevicesDialog(appointmentId),
        addCommentLine: () => insertion.addLine({ Type: 'C' }),
      };
      return TOOL_IDS.filter((id) => access[id].level !== AccessLevel.None).map((id) => {
        const refused = frozen || access[id].level !== AccessLevel.Modify;
        return {
          id,
          icon: createElement(TOOL_ICONS[id], { size: 16 }),
          tooltip: refused && access[id].reasonKey ? (translateAccessReason(access[id].reasonKey) ?? t(`lines.${id}`)) : t(`lines.${id}`),
          variant: id === 'addCommentLine' ? 'btn-ghost text-warning' : 'btn-ghost',
          disabled: refused,
          onClick: run[id],
        };
      });
    },
    // The access objects are new on each render: their levels and reasons decide.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [appointmentId, t, accessKey],
  );
  const siteClientId = textOf(appointment?.SiteClientId);
  return (
    <DocumentLinesDrawer kind={APPOINTMENT_LINES} documentId={appointmentId} tools={tools} isCellModified={payersModified}>
      <QuotationLinesPickerModal
        isOpen={picking}
        title={t('lines.addQuotationLines')}
        preselectAll
        loadableCommentsOnly
        showDepositOption
        siteClientId={siteClientId}
        defaultQuotationId={textOf(appointment?.QuotationId) ?? undefined}
        onClose={() => setPicking(false)}
        onConfirm={(quotationId, selectedLineIds, deposit) => {
          setPicking(false);
          if (selectedLineIds.length === 0) return;
          runCommand(appointmentId, 'appointment-add-quotation-lines', {
            quotationId,
            selectedLineIds: [...selectedLineIds],
            ...(deposit ? { depositAmount: deposit.amount } : {}),
          });
        }}
      />
    </DocumentLinesDrawer>
  );
}
