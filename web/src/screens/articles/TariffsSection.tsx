import { BookOpen, Euro, ShoppingCart } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { parameterValue } from '../../kit/form/parameterValue';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { FormSection } from '../../kit/sheet/FormSection';
import * as coreOps from '../../modules/articles/coreOps';

const SALES = 'produit';
const PURCHASE = 'achat';

const rateOf = (value: unknown): number | null => {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isFinite(n) ? n : null;
};

/** The article's account records of one type per VAT rate: read, and written as the core plans each edit. */
/** The rate of the core's "TTC <rate> %" label, written as the interface language writes numbers. */
function ttcRate(label: string, language: string): string {
  const rate = Number(/^TTC (.+) %$/.exec(label)?.[1]);
  return Number.isFinite(rate) ? new Intl.NumberFormat(language).format(rate) : label;
}

function useArticleAccounts(articleId: string) {
  const accounts = getStoreByName('rateAccount')!;
  const rows = useStoreCache(accounts);
  const deleted = useDeletedIds(accounts);
  const live = useMemo(() => rows.filter((r) => !deleted.includes(String(r.Id))), [rows, deleted]);
  const find = (vatId: unknown, type: string) =>
    live.find((r) => String(r.ArticleId) === articleId && String(r.VatId) === String(vatId) && r.AccountType === type);
  const write = (vatId: unknown, type: string, text: string | null | undefined) => {
    const change = coreOps.planArticleAccountChange(live, [...accounts.createdItemIds], articleId || null, vatId, type, text ?? '');
    if (change.kind === 'dropCreated') accounts.revertCreate(change.id);
    else if (change.kind === 'markForDeletion') accounts.markForDeletion(change.id);
    else if (change.kind === 'setAccount') accounts.updateItemLocally(change.id, change.values);
    else if (change.kind === 'create') accounts.createItemLocally(change.values);
  };
  const isModified = (row: EntityRecord | undefined) =>
    row !== undefined && (accounts.isItemCreated(String(row.Id)) || accounts.isFieldModified(String(row.Id), 'Account'));
  return { find, write, isModified };
}

function AccountInput({ label, vatId, type, accounts }: { label: string; vatId: unknown; type: string; accounts: ReturnType<typeof useArticleAccounts> }) {
  const row = accounts.find(vatId, type);
  return (
    <div data-account={`${type}-${String(vatId)}`}>
      <TextInput
        label={label}
        value={typeof row?.Account === 'string' ? row.Account : ''}
        onChange={(text) => accounts.write(vatId, type, text)}
        isModified={accounts.isModified(row)}
      />
    </div>
  );
}

/** Prices, margin, VAT-inclusive prices, discounts, and the sales and purchase accounts per VAT rate. */
export function TariffsSection({ articleId }: { articleId: string }) {
  const { t, i18n } = useTranslation('articleSheet');
  const { t: tAccess } = useTranslation('access');
  const label = useFieldLabeler('article');
  const article = useStoreItem(getStoreByName('article'), articleId) ?? {};
  const { margin, mark } = coreOps.articleMarginAndMark(article);
  const obsolete = coreOps.isArticleObsolete(article);
  const computed = tAccess('locks.common.champCalcule');
  const vats = useStoreCache(getStoreByName('vat'));
  const accounts = useArticleAccounts(articleId);
  const byRate = useMemo(
    () =>
      vats
        .map((vat) => ({ vat, rate: rateOf(vat.Vat1) }))
        .filter((v): v is { vat: EntityRecord; rate: number } => v.rate !== null)
        .sort((a, b) => a.rate - b.rate),
    [vats],
  );
  const normalRate = rateOf(parameterValue('vatRateN'));
  const normal = normalRate === null ? undefined : byRate.find((v) => v.rate === normalRate);
  const zero = byRate.find((v) => v.rate === 0);
  const rateLabel = (rate: number) => t('tariffs.vatRate', { rate });

  return (
    <div className="flex flex-wrap items-start gap-6" data-tariffs-section>
      <div className="min-w-0 flex-[2_1_36rem]">
        <FormSection title={t('sections.tariffs')} icon={<Euro className="size-4" aria-hidden />} variant="success">
          <div className="grid grid-cols-4 gap-3">
            <NumberInput field="PublicPrice" placeholder="0.00" step={0.01} />
            <NumberInput field="SupplierDiscount" placeholder="0.000" step={0.001} suffix="%" />
            <NumberInput field="PurchaseUnitPrice" placeholder="0.00" step={0.01} />
            <NumberInput field="OverheadCost" placeholder="0.00" step={0.01} suffix="%" />
            <NumberInput field="WeightedAverageCostPrice" placeholder="0.00" step={0.01} />
            <DatePicker field="PurchasePriceDate" />
            <NumberInput field="CostPrice" placeholder="0.00" step={0.01} />
            <NumberInput field="MarginRate" placeholder="0.000" step={0.001} suffix="%" />
            <NumberInput field="SaleUnitPrice" placeholder="0.00" step={0.01} />
            <div className="flex items-end gap-1" data-margin-group>
              <div className="min-w-0 flex-1" data-margin>
                <NumberInput label={label('Margin')} value={margin} readOnly readOnlyReason={computed} />
              </div>
              <span className="pb-2 opacity-60" aria-hidden>
                |
              </span>
              <div className="min-w-0 flex-1" data-mark>
                <NumberInput label={t('tariffs.mark')} value={mark} suffix="%" readOnly readOnlyReason={computed} />
              </div>
            </div>
            <NumberInput
              field="UnitPriceIncludingTax10"
              label={t('tariffs.priceIncludingVat', { rate: ttcRate(coreOps.articleTtcLabel(article.Vat ?? null), i18n.language) })}
              placeholder="0.00"
              step={0.01}
            />
            <NumberInput field="UnitPriceIncludingTax20" placeholder="0.00" step={0.01} />
            <NumberInput field="UnitPriceIncludingTax55" placeholder="0.00" step={0.01} />
            <SmartCombobox field="DiscountTypeId" storeName="discountType" inputSize="sm" allowClear />
            <NumberInput field="ClientDiscountQuantity" placeholder="0" step={1} />
            <TextInput field="LabourTime" type="time" />
            <SmartCombobox field="EcoParticipationId" storeName="ecoParticipation" allowClear />
            <div className={obsolete ? '[&_input]:font-bold [&_input]:text-error' : ''} data-obsolescence={obsolete ? 'obsolete' : 'current'}>
              <DatePicker field="ObsolescenceDate" />
            </div>
            <div />
            <Checkbox field="FixedPrice" />
          </div>
        </FormSection>
      </div>
      <div className="flex min-w-0 flex-[1_1_18rem] flex-col gap-6">
        <FormSection title={t('sections.productAccounts')} icon={<BookOpen className="size-4" aria-hidden />} variant="primary">
          <div className="grid grid-cols-3 gap-3" data-product-accounts>
            {byRate.map(({ vat, rate }) => (
              <AccountInput key={String(vat.Id)} label={rateLabel(rate)} vatId={vat.Id} type={SALES} accounts={accounts} />
            ))}
          </div>
        </FormSection>
        <FormSection title={t('sections.purchaseAccounts')} icon={<ShoppingCart className="size-4" aria-hidden />} variant="secondary">
          <div className="grid grid-cols-2 gap-3" data-purchase-accounts>
            {normal && <AccountInput label={rateLabel(normal.rate)} vatId={normal.vat.Id} type={PURCHASE} accounts={accounts} />}
            {zero && <AccountInput label={rateLabel(0)} vatId={zero.vat.Id} type={PURCHASE} accounts={accounts} />}
          </div>
        </FormSection>
      </div>
    </div>
  );
}
