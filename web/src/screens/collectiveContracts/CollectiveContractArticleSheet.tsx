import { History, Info, Package, Plus, Trash2 } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useFilteredStoreByFields } from '../../data/hooks/useFilteredStoreByFields';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { DatePicker } from '../../kit/dates/DatePicker';
import { notify } from '../../kit/dialogs/notify';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { FormProvider } from '../../kit/form/FormProvider';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { ArticleCombobox } from '../../kit/search/ArticleCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { ct, dayText, formatEuro4, idText, NS, saveContract, store, text } from './collectiveShared';
import { useRowActionResolver } from './useRowActionResolver';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

const icon = (Icon: typeof Info) => <Icon className="size-4" aria-hidden />;
const NO_CONDITIONS: { field: string; value: unknown }[] = [];

export interface CollectiveContractArticlePriceModalProps {
  isOpen: boolean;
  isDefaultPrice: boolean;
  initialDate: string | null;
  initialPrice: number | null;
  onConfirm: (date: string | null, price: number | null) => void;
  onClose: () => void;
}

export function CollectiveContractArticlePriceModal(props: CollectiveContractArticlePriceModalProps) {
  if (!props.isOpen) return null;
  return <PriceDialog {...props} />;
}

function PriceDialog({ isDefaultPrice, initialDate, initialPrice, onConfirm, onClose }: CollectiveContractArticlePriceModalProps) {
  const { t } = useTranslation(NS);
  const label = useFieldLabeler('collectiveContractArticlePrice');
  const [date, setDate] = useState(initialDate ?? '');
  const [price, setPrice] = useState<number | null>(initialPrice);
  // The default price has no date; any other needs one.
  const canConfirm = isDefaultPrice || date !== '';
  return (
    <ClientModalFrame
      title={t('priceHistory.modalTitle')}
      closeLabel={t('common.cancel')}
      onClose={onClose}
      widthClass="w-[28rem]"
      testId="article-price-modal"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!canConfirm} onClick={() => onConfirm(date === '' ? null : date, price)}>
            {t('common.validate')}
          </button>
        </>
      }
    >
      <div className="grid grid-cols-2 gap-3">
        <DatePicker label={label('Date')} value={date} onDateChange={setDate} readOnly={isDefaultPrice} />
        <NumberInput label={label('Price')} value={price ?? undefined} onChange={(v) => setPrice(typeof v === 'number' ? v : null)} decimals={4} />
      </div>
    </ClientModalFrame>
  );
}

/** The line's prices not crossed out: the default one first, then by date. */
export function historyRows(prices: readonly EntityRecord[], deleted: ReadonlySet<string>): EntityRecord[] {
  return prices
    .filter((p) => !deleted.has(String(p.Id)))
    .sort((a, b) => {
      const da = text(a.Date).slice(0, 10);
      const db = text(b.Date).slice(0, 10);
      if (da === db) return 0;
      if (da === '') return -1;
      if (db === '') return 1;
      return da < db ? -1 : 1;
    });
}

type Dialog = { mode: 'closed' } | { mode: 'create' } | { mode: 'edit'; price: EntityRecord };

function PriceHistory({ lineId }: { lineId: string }) {
  const { t } = useTranslation(NS);
  const label = useFieldLabeler('collectiveContractArticlePrice');
  const line = useStoreItem(store('collectiveContractArticle'), lineId);
  const pricesStore = store('collectiveContractArticlePrice');
  const conditions = useMemo(() => [{ field: 'CollectiveContractArticleId', value: lineId }], [lineId]);
  const prices = useFilteredStoreByFields(pricesStore, conditions);
  const deleted = useDeletedIds(pricesStore);
  const rows = useMemo(() => historyRows(prices, new Set(deleted)), [prices, deleted]);
  const [dialog, setDialog] = useState<Dialog>({ mode: 'closed' });
  const lineAccess = useRowActionResolver('collectiveContractArticle');
  const priceAccess = useRowActionResolver('collectiveContractArticlePrice');
  const canAdd = lineAccess(line, 'editLines').level === AccessLevel.Modify;
  const contractId = idText(line?.CollectiveContractId);

  const confirm = async (date: string | null, price: number | null) => {
    const current = dialog;
    setDialog({ mode: 'closed' });
    if (current.mode === 'create') {
      if (!date || price === null || !line) return;
      store('collectiveContractArticle').run((endpoint) => coreOps.executeCommandRule(endpoint, line, 'add-collective-price-list-price', { date, price }));
    } else if (current.mode === 'edit') {
      pricesStore.updateItemLocally(String(current.price.Id), { Date: date, Price: price });
    } else return;
    await saveContract(contractId);
  };
  const remove = async (price: EntityRecord) => {
    const title = ct('priceHistory.deleteTitle');
    const access = priceAccess(price, 'delete');
    if (access.level !== AccessLevel.Modify) {
      notify.warning(translateAccessReason(access.reasonKey) ?? '', title);
      return;
    }
    if (!(await notify.confirm(ct('priceHistory.confirmDelete'), { title }))) return;
    pricesStore.markForDeletion(String(price.Id));
    await saveContract(contractId);
  };
  return (
    <div className="flex flex-col gap-2 p-2" data-price-history>
      <div className="flex items-center gap-2">
        <h4 className="flex-1 font-semibold">{t('priceHistory.title')}</h4>
        <button type="button" className="btn btn-ghost btn-sm btn-circle" title={t('priceHistory.add')} aria-label={t('priceHistory.add')} disabled={!canAdd} onClick={() => setDialog({ mode: 'create' })}>
          <Plus className="size-4" aria-hidden />
        </button>
      </div>
      <table className="table table-zebra table-sm">
        <thead>
          <tr>
            <th>{label('Date')}</th>
            <th>{label('Price')}</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {rows.length === 0 ? (
            <tr>
              <td colSpan={3} className="text-center opacity-60">
                {t('priceHistory.empty')}
              </td>
            </tr>
          ) : (
            rows.map((p) => (
              <tr key={String(p.Id)} data-price-row={String(p.Id)} onDoubleClick={() => setDialog({ mode: 'edit', price: p })}>
                <td>{dayText(p.Date) || t('priceHistory.defaultPrice')}</td>
                <td className="font-mono">{typeof p.Price === 'number' ? formatEuro4(p.Price) : ''}</td>
                <td className="text-right">
                  <button type="button" className="btn btn-ghost btn-xs btn-circle" title={t('priceHistory.delete')} aria-label={t('priceHistory.delete')} onClick={() => void remove(p)}>
                    <Trash2 className="size-3" aria-hidden />
                  </button>
                </td>
              </tr>
            ))
          )}
        </tbody>
      </table>
      <CollectiveContractArticlePriceModal
        isOpen={dialog.mode !== 'closed'}
        isDefaultPrice={dialog.mode === 'edit' && text(dialog.price.Date) === ''}
        initialDate={dialog.mode === 'edit' ? idText(text(dialog.price.Date).slice(0, 10)) : null}
        initialPrice={dialog.mode === 'edit' && typeof dialog.price.Price === 'number' ? dialog.price.Price : null}
        onConfirm={(d, p) => void confirm(d, p)}
        onClose={() => setDialog({ mode: 'closed' })}
      />
    </div>
  );
}

function LineSection() {
  const { t } = useTranslation(NS);
  const units = useFilteredStoreByFields(store('unit'), NO_CONDITIONS);
  const unitOptions = useMemo<DropdownOption[]>(() => units.map((u) => ({ value: text(u.Label), label: text(u.Label) })), [units]);
  return (
    <FormSection title={t('sections.priceListLine')} icon={icon(Package)} variant="primary">
      <AutoFormGrid minItemWidth={160} maxColumns={3} gap={12}>
        <ArticleCombobox field="ArticleId" />
        <SmartCombobox field="Unit" options={unitOptions} />
        <TextInput field="ArticleReferenceFromClient" />
        <TextArea field="CollectiveContractArticleName" rows={3} span={3} />
        <NumberInput field="MarketUnitPrice" decimals={2} suffix="€" />
        <NumberInput field="InitialUnitPrice" decimals={2} suffix="€" />
      </AutoFormGrid>
    </FormSection>
  );
}

/** One line of a collective contract's price list, with its dated prices. */
export function CollectiveContractArticleSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation(NS);
  const sheet = useSheet({ endpoint: 'collectiveContractArticle', id: entityId, relations: [] });
  const line = sheet.item;
  const contract = useStoreItem(store('collectiveContract'), idText(line.CollectiveContractId));
  const tabs = useMemo<SheetTabDef[]>(
    () => [
      {
        id: 'information',
        label: t('tabs.information'),
        icon: Info,
        layout: 'scroll',
        render: () => (
          <FormProvider storeName="collectiveContractArticle" itemId={entityId}>
            <LineSection />
          </FormProvider>
        ),
      },
      { id: 'priceHistory', label: t('tabs.priceHistory'), icon: History, layout: 'fill', keepMounted: true, render: () => <PriceHistory lineId={entityId} /> },
    ],
    [t, entityId],
  );
  return (
    <EntitySheet
      endpoint="collectiveContractArticle"
      entityId={entityId}
      entityType={t('articleSheet.entityType')}
      title={text(line.CollectiveContractArticleName) || t('articleSheet.new')}
      subtitle={text(contract?.CollectiveContractNumber)}
      tabs={tabs}
      defaultTab="information"
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}
