// The sales accounts of a sale type or an intervention type: one row per VAT rate (ascending),
// one column per cost type. A number typed in an empty cell creates its account row; a cell
// emptied drops a row not saved yet and marks a saved one for deletion. The rows are saved
// with their owner.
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

export const PRODUCT_COST_TYPES = ['piece', 'labour', 'travel', 'work'] as const;
type CostType = (typeof PRODUCT_COST_TYPES)[number];

// The owner's analytic code of each cost type, on the intervention type itself.
const ANALYTIC_FIELDS: Record<CostType, string> = { piece: 'PieceAnalytic', labour: 'LabourAnalytic', travel: 'TravelAnalytic', work: 'OtherAnalytic' };

const NONE: readonly EntityRecord[] = [];

export interface ProductAccountsGridProps {
  /** The account rows' link to their owner: "SaleTypeId" or "InterventionTypeId". */
  ownerField: 'SaleTypeId' | 'InterventionTypeId';
  ownerId: string;
  /** "change": each keystroke is written; "commit": the text once the cell is left. */
  trimOn: 'change' | 'commit';
  /** The last row of analytic codes, bound to the owner's own fields. */
  analyticRow?: boolean;
  /** The namespace of the texts: `columns.vat`, `costTypes.<type>`, `misc.noVat`. */
  namespace: string;
}

/** Writes a typed account number into the rows of the store. */
export function writeProductAccount(ownerField: string, ownerId: string, vatId: string, costType: string, typed: string | null): void {
  const store = getStoreByName('costTypeAccount')!;
  const number = (typed ?? '').trim();
  const account = findProductAccount(store.getItems(), ownerField, ownerId, vatId, costType, (id) => store.isItemDeleted(id));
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

export function findProductAccount(
  accounts: readonly EntityRecord[],
  ownerField: string,
  ownerId: string,
  vatId: string,
  costType: string,
  isDeleted: (id: string) => boolean,
): EntityRecord | undefined {
  return accounts.find((a) => a[ownerField] === ownerId && a.VatId === vatId && a.CostType === costType && !isDeleted(String(a.Id)));
}

export function ProductAccountsGrid({ ownerField, ownerId, trimOn, analyticRow = false, namespace }: ProductAccountsGridProps) {
  const { t } = useTranslation(namespace);
  const readOnly = useSheetReadOnly();
  const vats = useStoreSelector(getStoreByName('vat'), (s) => s.getItems(), Object.is, NONE);
  const store = getStoreByName('costTypeAccount')!;
  const accounts = useStoreSelector(store, (s) => s.getItems(), Object.is, NONE);
  useStoreVersion(store);
  useEffect(() => {
    void getStoreByName('vat')?.getAll(500, 1);
  }, []);
  const rows = vatRows(vats);
  if (rows.length === 0) return <p className="text-sm opacity-70" data-no-vat>{t('misc.noVat')}</p>;
  return (
    <table className="table table-sm" data-product-accounts={ownerField}>
      <thead>
        <tr>
          <th>{t('columns.vat')}</th>
          {PRODUCT_COST_TYPES.map((c) => (
            <th key={c}>{t(`costTypes.${c}`)}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((vat) => (
          <tr key={vat.id} data-vat={vat.id}>
            <th className="whitespace-nowrap font-medium">{vat.label}</th>
            {PRODUCT_COST_TYPES.map((c) => {
              const account = findProductAccount(accounts, ownerField, ownerId, vat.id, c, (id) => store.isItemDeleted(id));
              const id = account ? String(account.Id) : null;
              return (
                <td key={c} data-cost-type={c}>
                  <TextInput
                    variant="bare"
                    inputSize="xs"
                    ariaLabel={`${t(`costTypes.${c}`)} ${vat.label}`}
                    readOnly={readOnly || !ownerId}
                    immediateChange={trimOn === 'change'}
                    isModified={id !== null && (store.isItemCreated(id) || store.isItemModified(id))}
                    value={typeof account?.AccountNumber === 'string' ? account.AccountNumber : ''}
                    onChange={(v) => writeProductAccount(ownerField, ownerId, vat.id, c, v)}
                  />
                </td>
              );
            })}
          </tr>
        ))}
        {analyticRow && <AnalyticRow />}
      </tbody>
    </table>
  );
}

function AnalyticRow() {
  const label = useFormField('AnalyticId').label;
  return (
    <tr data-analytic-row>
      <th className="whitespace-nowrap font-medium">{label}</th>
      {PRODUCT_COST_TYPES.map((c) => (
        <td key={c}>
          <AnalyticCell field={ANALYTIC_FIELDS[c]} />
        </td>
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
