// The company's accounting accounts: one row per VAT rate (ascending), one column per line
// type. Typing in an empty cell creates its account row, clearing a cell deletes it (a new
// one dropped); only the rows without sale type and intervention type are the company's own.
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreSelector } from '../../data/hooks/useStoreSelector';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../../kit/fields/TextInput';
import { vatRows } from './vatRows';

export const COST_TYPES = ['contract', 'piece', 'labour', 'travel', 'work'] as const;
const NONE: readonly EntityRecord[] = [];
const blank = (v: unknown) => v === null || v === undefined || v === '';

export function CompanyAccountsGrid({ companyId, readOnly }: { companyId: string | null; readOnly: boolean }) {
  const { t } = useTranslation('companySheet');
  const vats = useStoreSelector(getStoreByName('vat'), (s) => s.getItems(), Object.is, NONE);
  const store = getStoreByName('costTypeAccount');
  const accounts = useStoreSelector(store, (s) => s.getItems(), Object.is, NONE);
  useEffect(() => {
    void getStoreByName('vat')?.getAll(500, 1);
  }, []);
  useEffect(() => {
    if (companyId !== null) void store?.getAll(500, 1, { Operator: 'AND', Conditions: [{ Rule: { CompanyId: companyId } }] });
  }, [store, companyId]);
  useStoreVersion(store);
  if (!store) return null;
  const rows = vatRows(vats);
  if (rows.length === 0) return <p className="text-sm opacity-70">{t('accounts.noVat')}</p>;
  const locked = readOnly || companyId === null;
  const accountOf = (vatId: string, costType: string) =>
    accounts.find(
      (a) => a.CompanyId === companyId && a.VatId === vatId && a.CostType === costType && blank(a.SaleTypeId) && blank(a.InterventionTypeId) && !store.isItemDeleted(String(a.Id)),
    );
  const write = (vatId: string, costType: string, typed: string | null) => {
    const number = (typed ?? '').trim();
    const account = accountOf(vatId, costType);
    if (!account) {
      if (number !== '') store.createItemLocally({ CompanyId: companyId, VatId: vatId, CostType: costType, AccountNumber: number });
      return;
    }
    const id = String(account.Id);
    if (number === '') {
      if (store.isItemCreated(id)) store.revertCreate(id);
      else store.markForDeletion(id);
    } else if (number !== account.AccountNumber) store.updateItemLocally(id, { AccountNumber: number });
  };
  return (
    <table className="table table-sm" data-testid="company-accounts">
      <thead>
        <tr>
          <th>{t('accounts.vat')}</th>
          {COST_TYPES.map((c) => (
            <th key={c}>{t(`accounts.${c}`)}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((vat) => (
          <tr key={vat.id} data-vat={vat.id}>
            <th className="whitespace-nowrap font-medium">{vat.label}</th>
            {COST_TYPES.map((c) => {
              const account = accountOf(vat.id, c);
              const id = account ? String(account.Id) : null;
              return (
                <td key={c}>
                  <TextInput
                    variant="bare"
                    ariaLabel={`${t(`accounts.${c}`)} ${vat.label}`}
                    readOnly={locked}
                    isModified={id !== null && (store.isItemCreated(id) || store.isItemModified(id))}
                    value={typeof account?.AccountNumber === 'string' ? account.AccountNumber : ''}
                    onChange={(v) => write(vat.id, c, v)}
                  />
                </td>
              );
            })}
          </tr>
        ))}
      </tbody>
    </table>
  );
}
