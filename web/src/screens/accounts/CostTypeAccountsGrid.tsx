// The accounting accounts of a company, a sale type or an intervention type: one row per VAT
// rate (ascending), one column per cost type. A number typed in an empty cell creates its
// account row; a cell emptied drops a row not saved yet and marks a saved one for deletion.
// The rows are saved with their owner.
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreSelector } from '../../data/hooks/useStoreSelector';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormField } from '../../kit/form/useFormField';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { vatRows } from '../companies/vatRows';
import { interfaceLocale } from '../../kit/fields/interfaceLocale';

export type AccountOwnerField = 'CompanyId' | 'SaleTypeId' | 'InterventionTypeId';

export const COMPANY_COST_TYPES = ['contract', 'piece', 'labour', 'travel', 'work'] as const;
export const PRODUCT_COST_TYPES = ['piece', 'labour', 'travel', 'work'] as const;
/** The texts of the sale and intervention type sheets' grids. */
export const PRODUCT_ACCOUNT_TEXTS = { vat: 'columns.vat', costTypePrefix: 'costTypes.', noVat: 'misc.noVat' };

// A company's own rows are those of no sale type and no intervention type: theirs are listed on
// their own sheets.
const OTHER_OWNERS: Record<AccountOwnerField, readonly string[]> = {
  CompanyId: ['SaleTypeId', 'InterventionTypeId'],
  SaleTypeId: [],
  InterventionTypeId: [],
};

// The owner's analytic code of each product cost type, on the intervention type itself.
const ANALYTIC_FIELDS: Record<string, string> = { piece: 'PieceAnalytic', labour: 'LabourAnalytic', travel: 'TravelAnalytic', work: 'OtherAnalytic' };

const NONE: readonly EntityRecord[] = [];
const blank = (v: unknown) => v === null || v === undefined || v === '';

export interface CostTypeAccountsGridProps {
  ownerField: AccountOwnerField;
  /** Empty while the owner has no id: the grid is then read-only. */
  ownerId: string;
  costTypes: readonly string[];
  /** "change": each keystroke is written; "commit": the text once the cell is left. */
  trimOn: 'change' | 'commit';
  /** The last row of analytic codes, bound to the owner's own fields. */
  analyticRow?: boolean;
  /** Loads the owner's rows here, for an owner whose sheet does not load them with it. */
  loadRows?: boolean;
  /** The texts, in `namespace`: the VAT column's, each cost type's under `costTypePrefix`, the one shown without a rate. */
  namespace: string;
  texts: { vat: string; costTypePrefix: string; noVat: string };
}

/** The owner's live account of that rate and cost type. */
export function findAccount(
  accounts: readonly EntityRecord[],
  ownerField: AccountOwnerField,
  ownerId: string,
  vatId: string,
  costType: string,
  isDeleted: (id: string) => boolean,
): EntityRecord | undefined {
  const others = OTHER_OWNERS[ownerField];
  return accounts.find(
    (a) => a[ownerField] === ownerId && a.VatId === vatId && a.CostType === costType && others.every((f) => blank(a[f])) && !isDeleted(String(a.Id)),
  );
}

/** Writes a typed account number into the rows of the store. */
export function writeAccount(ownerField: AccountOwnerField, ownerId: string, vatId: string, costType: string, typed: string | null): void {
  const store = getStoreByName('costTypeAccount')!;
  const number = (typed ?? '').trim();
  const account = findAccount(store.getItems(), ownerField, ownerId, vatId, costType, (id) => store.isItemDeleted(id));
  if (!account) {
    if (number !== '') store.createItemLocally({ [ownerField]: ownerId, CostType: costType, VatId: vatId, AccountNumber: number });
    return;
  }
  const id = String(account.Id);
  if (number === '') {
    if (store.isItemCreated(id)) store.revertCreate(id);
    else store.markForDeletion(id);
  } else if (number !== account.AccountNumber) store.updateItemLocally(id, { AccountNumber: number });
}

export function CostTypeAccountsGrid({ ownerField, ownerId, costTypes, trimOn, analyticRow = false, loadRows = false, namespace, texts }: CostTypeAccountsGridProps) {
  const { t } = useTranslation(namespace);
  const readOnly = useSheetReadOnly() || ownerId === '';
  const vats = useStoreSelector(getStoreByName('vat'), (s) => s.getItems(), Object.is, NONE);
  const store = getStoreByName('costTypeAccount')!;
  const accounts = useStoreSelector(store, (s) => s.getItems(), Object.is, NONE);
  useStoreVersion(store);
  useEffect(() => {
    void getStoreByName('vat')?.getAll(500, 1);
  }, []);
  useEffect(() => {
    if (loadRows && ownerId !== '') void store.getAll(500, 1, { Operator: 'AND', Conditions: [{ Rule: { [ownerField]: ownerId } }] });
  }, [store, loadRows, ownerField, ownerId]);
  const rows = vatRows(vats, interfaceLocale());
  if (rows.length === 0) return <p className="text-sm opacity-70" data-no-vat>{t(texts.noVat)}</p>;
  const costTypeLabel = (c: string) => t(`${texts.costTypePrefix}${c}`);
  return (
    <table className="table table-sm" data-product-accounts={ownerField}>
      <thead>
        <tr>
          <th>{t(texts.vat)}</th>
          {costTypes.map((c) => (
            <th key={c}>{costTypeLabel(c)}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((vat) => (
          <tr key={vat.id} data-vat={vat.id}>
            <th className="whitespace-nowrap font-medium">{vat.label}</th>
            {costTypes.map((c) => {
              const account = findAccount(accounts, ownerField, ownerId, vat.id, c, (id) => store.isItemDeleted(id));
              const id = account ? String(account.Id) : null;
              return (
                <td key={c} data-cost-type={c}>
                  <TextInput
                    variant="bare"
                    inputSize="xs"
                    ariaLabel={`${costTypeLabel(c)} ${vat.label}`}
                    readOnly={readOnly}
                    immediateChange={trimOn === 'change'}
                    isModified={id !== null && (store.isItemCreated(id) || store.isItemModified(id))}
                    value={typeof account?.AccountNumber === 'string' ? account.AccountNumber : ''}
                    onChange={(v) => writeAccount(ownerField, ownerId, vat.id, c, v)}
                  />
                </td>
              );
            })}
          </tr>
        ))}
        {analyticRow && <AnalyticRow costTypes={costTypes} />}
      </tbody>
    </table>
  );
}

function AnalyticRow({ costTypes }: { costTypes: readonly string[] }) {
  const label = useFormField('AnalyticId').label;
  return (
    <tr data-analytic-row>
      <th className="whitespace-nowrap font-medium">{label}</th>
      {costTypes.map((c) => (
        <td key={c}>{ANALYTIC_FIELDS[c] ? <AnalyticCell field={ANALYTIC_FIELDS[c]} /> : null}</td>
      ))}
    </tr>
  );
}

function AnalyticCell({ field }: { field: string }) {
  const bound = useFormField(field);
  return (
    <TextInput
      variant="bare"
      inputSize="xs"
      ariaLabel={bound.label}
      readOnly={bound.disabled}
      isModified={bound.isModified}
      value={typeof bound.value === 'string' ? bound.value : ''}
      onChange={(v) => {
        const trimmed = (v ?? '').trim();
        bound.onChange(trimmed === '' ? null : trimmed);
      }}
    />
  );
}
