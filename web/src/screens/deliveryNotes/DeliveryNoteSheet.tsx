import { ClipboardList, Info, MessageSquarePlus, Receipt, Sheet, Truck } from 'lucide-react';
import { createElement, memo, useCallback, useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { loadByIds } from '../../data/loading/loadByIds';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import { drawerHandleName } from '../../kit/entitySheet/drawerHandleName';
import type { DrawerHandleProps } from '../../kit/entitySheet/SheetBottomDrawerConfig';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextInput } from '../../kit/fields/TextInput';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { useFormContext } from '../../kit/form/useFormContext';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { DocumentReferencesSection } from '../../modules/clientPanels/components/DocumentReferencesSection';
import { SiteClientInfoPanel } from '../../modules/clientPanels/components/SiteClientInfoPanel';
import { DocumentLinesDrawer, type DocumentLinesKind, type LineInsertion } from '../../modules/lines/components/DocumentLinesDrawer';
import { useQuotationTextsOfForm } from '../../modules/quotations/hooks/useQuotationOfForm';
import { SiteAddressAccessSection } from '../../modules/sites/components/SiteAddressAccessSection';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import { formatMoney } from '../../utils/formatMoney';
import { createSalesLine } from '../invoices/createSalesLine';
import { documentSubtitle, invoiceTitle } from '../invoices/InvoiceSheet';
import { SalesLineEditor, type SalesLineEditorKind } from '../invoices/InvoiceLineEditor';
import { SalesDocumentSheet } from '../invoices/SalesDocumentSheet';
import { invoiceDeliveryNotes } from './invoiceDeliveryNotes';
import { numberOf } from '../../utils/numberOf';

const RELATIONS = ['deliveryNoteLine', 'reference', 'rateAmount'] as const;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const useNoteTexts = <F extends string>(fields: readonly F[]) => useQuotationTextsOfForm(fields, 'deliveryNote');

const NOTE_LINE_EDITOR: SalesLineEditorKind = { lineEndpoint: 'deliveryNoteLine', documentEndpoint: 'deliveryNote', documentField: 'DeliveryNoteId', isInvoice: false };

export const DELIVERY_NOTE_LINES: DocumentLinesKind = {
  documentEndpoint: 'deliveryNote',
  lineEndpoint: 'deliveryNoteLine',
  scopeField: 'DeliveryNoteId',
  namespace: 'deliveryNoteSheet',
  commentFlag: null,
  createLine: (noteId, fields) => createSalesLine('deliveryNote', noteId, fields),
  renderEditor: (id) => <SalesLineEditor lineId={id} kind={NOTE_LINE_EDITOR} />,
};

const CLIENT_FIELDS = ['SiteClientId', 'AddressId'] as const;

/** The note's client: the client of its client at site. */
function useNoteClientId(siteClientId: string | null): string | null {
  return textOf(useStoreItem(getStoreByName('siteClient'), siteClientId)?.ClientId);
}

function DeliveryNoteInfoSection() {
  const { t } = useTranslation('deliveryNoteSheet');
  const depots = useStoreVersion(getStoreByName('depot'));
  const severalDepots = useMemo(() => (getStoreByName('depot')?.getItems().length ?? 0) > 1, [depots]);
  return (
    <FormSection title={t('sections.information')} icon={<Info />} variant="primary">
      <div data-note-info>
        <AutoFormGrid minItemWidth={180} maxColumns={2} gap={8}>
          <TextInput field="DeliveryNoteNumber" />
          <DatePicker field="Date" />
          <AgencyCombobox field="AgencyId" clientField="SiteClientId" />
          {severalDepots && <SmartCombobox field="DepotId" storeName="depot" />}
          <SmartCombobox field="AnalyticId" storeName="analytic" />
          <SmartCombobox field="SalespersonId" storeName="salesperson" />
          <SmartCombobox field="QuotationId" storeName="quotation" searchFields={['QuotationNumber']} />
          <SmartCombobox field="InvoiceId" storeName="invoice" searchFields={['InvoiceNumber']} />
        </AutoFormGrid>
      </div>
    </FormSection>
  );
}

function DeliveryNoteDeliverySection() {
  const { t } = useTranslation('deliveryNoteSheet');
  const { SiteClientId } = useNoteTexts(CLIENT_FIELDS);
  const clientId = useNoteClientId(SiteClientId);
  // Without a client neither selector offers anything (a null condition list switches it off).
  const addressConditions = useMemo(() => (clientId ? [{ Rule: { ClientId: clientId } }] : null), [clientId]);
  const siteConditions = useMemo(() => (clientId ? [{ Rule: { PayingClientId: clientId } }] : null), [clientId]);
  return (
    <FormSection title={t('sections.delivery')} icon={<Truck />} variant="secondary">
      <AutoFormGrid minItemWidth={200} maxColumns={2} gap={8}>
        <TextInput field="Name" />
        <SmartCombobox field="AddressId" storeName="address" queryConditions={addressConditions} />
        <SmartCombobox field="ConstructionSiteId" storeName="constructionSite" searchFields={['ConstructionSiteNumber', 'Label']} queryConditions={siteConditions} />
      </AutoFormGrid>
    </FormSection>
  );
}

function DeliveryNoteBillingSection() {
  const { t } = useTranslation('deliveryNoteSheet');
  return (
    <FormSection title={t('sections.billing')} icon={<Receipt />} variant="accent">
      <AutoFormGrid minItemWidth={180} maxColumns={2} gap={8}>
        <SmartCombobox field="PaymentMethodId" storeName="paymentMethod" />
        <Checkbox field="InvoicingPending" />
        <Checkbox field="Printed" />
      </AutoFormGrid>
    </FormSection>
  );
}

function DeliveryNoteAddressSection() {
  const form = useFormContext();
  const { AddressId } = useNoteTexts(CLIENT_FIELDS);
  const id = form?.itemId;
  return (
    <SiteAddressAccessSection
      addressId={AddressId}
      onAddressIdChange={(next) => {
        if (id && next !== AddressId) getStoreByName('deliveryNote')?.updateItemLocally(id, { AddressId: next });
      }}
    />
  );
}

function DeliveryNoteVatBreakdownSection({ noteId }: { noteId: string }) {
  const { t, i18n } = useTranslation('deliveryNoteSheet');
  const rows = useFilteredStore(getStoreByName('rateAmount'), 'DeliveryNoteId', noteId);
  const vats = useStoreVersion(getStoreByName('vat'));
  const money = (v: unknown) => formatMoney(numberOf(v), 'EUR', i18n.language);
  const rateOf = useCallback(
    (vatId: unknown) => {
      const vat = getStoreByName('vat')?.getById(textOf(vatId));
      return vat && typeof vat.Vat1 === 'number' ? `${vat.Vat1} %` : '-';
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [vats],
  );
  if (rows.length === 0) return null;
  return (
    <FormSection title={t('sections.vatBreakdown')} icon={<Sheet />} variant="secondary">
      <table className="table table-sm" data-vat-breakdown>
        <thead>
          <tr>
            <th>{t('vatBreakdown.rate')}</th>
            <th className="text-right">{t('vatBreakdown.amountExcl')}</th>
            <th className="text-right">{t('vatBreakdown.amountVat')}</th>
            <th className="text-right">{t('vatBreakdown.amountIncl')}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={String(row.Id)}>
              <td>{rateOf(row.VatId)}</td>
              <td className="text-right">{money(row.TotalAmountExcludingTax)}</td>
              <td className="text-right">{money(numberOf(row.TotalAmountIncludingTax) - numberOf(row.TotalAmountExcludingTax))}</td>
              <td className="text-right">{money(row.TotalAmountIncludingTax)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </FormSection>
  );
}

const DeliveryNoteGeneralSection = memo(function DeliveryNoteGeneralSection() {
  const { t } = useTranslation('deliveryNoteSheet');
  const id = useFormContext()?.itemId ?? '';
  const { SiteClientId } = useNoteTexts(CLIENT_FIELDS);
  useEffect(() => {
    if (SiteClientId && !getStoreByName('siteClient')?.getById(SiteClientId)) void loadByIds('siteClient', [SiteClientId]).catch(() => undefined);
  }, [SiteClientId]);
  return (
    <div className="grid grid-cols-1 gap-4 xl:grid-cols-2" data-note-general>
      <div className="h-full">
        <SiteClientInfoPanel siteClientField="SiteClientId" siteClientId={SiteClientId} title={t('sections.client')} />
      </div>
      <DeliveryNoteInfoSection />
      <DeliveryNoteDeliverySection />
      <DeliveryNoteBillingSection />
      <DocumentReferencesSection fkField="DeliveryNoteId" documentId={id} />
      <div className="xl:col-span-2">
        <DeliveryNoteAddressSection />
      </div>
      <div className="xl:col-span-2">
        <DeliveryNoteVatBreakdownSection noteId={id} />
      </div>
    </div>
  );
});

function DeliveryNoteDrawerHandle({ note, handle }: { note: EntityRecord; handle: DrawerHandleProps }) {
  const { t, i18n } = useTranslation('deliveryNoteSheet');
  const references = useFilteredStore(getStoreByName('reference'), 'DeliveryNoteId', textOf(note.Id) ?? '\u0000');
  const external = references.find((r) => r.IsExternal === true);
  const name = drawerHandleName(note.Name, note.DeliveryNoteNumber, t('drawer.newDeliveryNote'));
  const totals: [string, unknown, string?][] = [
    ['drawer.totalHT', note.TotalAmountExcludingTax],
    ['drawer.totalVAT', note.TotalAmountVat],
    ['drawer.totalTTC', note.TotalAmountIncludingTax, 'text-primary'],
  ];
  return (
    <div className="flex h-full cursor-row-resize items-center gap-4 px-4" onMouseDown={handle.onDragStart} data-note-drawer-handle>
      <div className="flex min-w-[6rem] flex-col">
        <span className="truncate font-semibold" title={name} data-handle-name>{name}</span>
        <span className="truncate text-xs text-base-content/60" data-handle-reference>{textOf(external?.Label) ?? ''}</span>
      </div>
      <div className="flex-1" onMouseDown={(e) => e.stopPropagation()}>
        {handle.bannerActions}
      </div>
      <button type="button" className="btn btn-ghost btn-sm" onMouseDown={(e) => e.stopPropagation()} onClick={handle.toggle} aria-label={t('lines.sectionTitle')} data-drawer-toggle>
        {handle.isOpen ? '▾' : '▴'}
      </button>
      {totals.map(([key, value, colour]) => (
        <div key={key} className="flex flex-col items-end" data-handle-total={key}>
          <span className="text-[0.65rem] text-base-content/60">{t(key)}</span>
          <span className={`font-bold ${colour ?? ''}`}>{formatMoney(numberOf(value), 'EUR', i18n.language)}</span>
        </div>
      ))}
    </div>
  );
}

function DeliveryNoteLinesDrawer({ noteId }: { noteId: string }) {
  const { t } = useTranslation('deliveryNoteSheet');
  const comment = useActionAccess('deliveryNote', 'addCommentLine', noteId);
  const tools = useCallback(
    (insertion: LineInsertion, frozen: boolean): TableExtraAction[] => [
      { id: 'importLines', icon: createElement(Sheet, { size: 16 }), tooltip: t('lines.importDisabled'), variant: 'btn-ghost', disabled: true, onClick: () => undefined },
      {
        id: 'addCommentLine',
        icon: createElement(MessageSquarePlus, { size: 16 }),
        tooltip: (comment.level === AccessLevel.ReadOnly ? translateAccessReason(comment.reasonKey) : undefined) ?? t('lines.addComment'),
        variant: 'btn-ghost text-warning',
        disabled: frozen || comment.level !== AccessLevel.Modify,
        onClick: () => insertion.addLine({ Type: 'C' }),
      },
    ],
    [t, comment.level, comment.reasonKey],
  );
  return <DocumentLinesDrawer kind={DELIVERY_NOTE_LINES} documentId={noteId} tools={tools} />;
}

/** The sheet of one delivery note: one page of sections, the lines drawer, and "Facturer". */
export function DeliveryNoteSheet({ entityId }: { entityId: string }) {
  const { t, i18n } = useTranslation('deliveryNoteSheet');
  const sheet = useSheet({ endpoint: 'deliveryNote', id: entityId, relations: RELATIONS });
  const note = sheet.item;
  const hasId = textOf(note.Id) !== null;
  const badges = useMemo<SheetBadge[]>(() => {
    const out: SheetBadge[] = [];
    if (textOf(note.InvoiceId)) out.push({ variant: 'success', text: t('banner.invoiced') });
    if (note.InvoicingPending === true) out.push({ variant: 'warning', text: t('banner.invoicingPending') });
    if (note.Printed === true) out.push({ variant: 'secondary', text: t('banner.printed') });
    return out;
  }, [note, t]);
  const actions = useMemo<BannerActionButton[]>(
    () =>
      hasId
        ? [
            {
              id: 'invoice',
              icon: ClipboardList,
              title: t('actions.invoice'),
              onClick: () => {
                const current = getStoreByName('deliveryNote')!.getById(entityId);
                if (current) void invoiceDeliveryNotes([current]);
              },
            },
          ]
        : [],
    [entityId, hasId, t],
  );
  const subtitle = documentSubtitle(note.Date, note.TotalAmountIncludingTax, i18n.language);
  return (
    <SalesDocumentSheet
      endpoint="deliveryNote"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={invoiceTitle(textOf(note.DeliveryNoteNumber), textOf(note.Name), t('banner.newDeliveryNote'))}
      subtitle={subtitle}
      badges={badges}
      actions={actions}
      sheet={sheet}
      renderHandle={(handle) => <DeliveryNoteDrawerHandle note={note} handle={handle} />}
      lines={<DeliveryNoteLinesDrawer noteId={entityId} />}
    >
      <DeliveryNoteGeneralSection />
    </SalesDocumentSheet>
  );
}
