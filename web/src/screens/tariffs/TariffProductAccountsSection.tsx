import { BookOpen } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../../kit/fields/TextInput';
import { FormSection } from '../../kit/sheet/FormSection';
import { useProductAccountSlots } from './useProductAccountSlots';
import * as coreOps from '../../modules/tariffs/coreOps';

/** One product account field per VAT rate of the company: typing creates, updates or removes its row. */
export function TariffProductAccountsSection({ tariffId, readOnly }: { tariffId: string; readOnly: boolean }) {
  const { t } = useTranslation('tariffSheet');
  const accounts = getStoreByName('rateAccount')!;
  const rows = useStoreCache(accounts);
  const slots = useProductAccountSlots();
  const productType = coreOps.PRODUCT_ACCOUNT_TYPE();
  const deleted = useDeletedIds(accounts);
  const live = rows.filter((r) => !deleted.includes(String(r.Id)));
  const rowOf = (vatId: unknown) => coreOps.findProductAccountingAccount(live, tariffId, vatId);

  const write = (vatId: unknown, text: string | null) => {
    const row = rowOf(vatId);
    const account = text ?? '';
    if (row) {
      const id = String(row.Id);
      if (account === '') {
        if (accounts.isItemCreated(id)) accounts.revertCreate(id);
        else accounts.markForDeletion(id);
      } else accounts.updateItemLocally(id, { Account: account });
    } else if (account !== '') {
      accounts.createItemLocally({ TariffId: tariffId, VatId: vatId, AccountType: productType, Account: account });
    }
  };

  return (
    <FormSection title={t('sections.productAccounts')} icon={<BookOpen className="size-4" aria-hidden />} variant="accent">
      <div className="flex flex-wrap gap-3" data-product-accounts>
        {slots.map(({ rate, vat }) => {
          const row = rowOf(vat.Id);
          return (
            <div key={String(vat.Id)} className="w-32" data-product-account={rate}>
              <TextInput
                label={t('productAccounts.rateLabel', { rate })}
                value={typeof row?.Account === 'string' ? row.Account : ''}
                onChange={(text) => write(vat.Id, text)}
                readOnly={readOnly}
              />
            </div>
          );
        })}
      </div>
    </FormSection>
  );
}
