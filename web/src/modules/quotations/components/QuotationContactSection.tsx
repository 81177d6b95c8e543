import { Contact } from 'lucide-react';
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { loadByIds } from '../../../data/loading/loadByIds';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { TextInput } from '../../../kit/fields/TextInput';
import { ClientCombobox } from '../../../kit/search/ClientCombobox';
import { AutoFormGrid } from '../../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../../kit/sheet/FormSection';
import { useQuotationTextsOfForm } from '../hooks/useQuotationOfForm';
import { usePayerChoice } from '../hooks/usePayerChoice';
import { NoPayerNotice } from './NoPayerNotice';
import { payerPhone } from '../utils/payerChoices';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

const FIELDS = ['SiteClientId', 'PayingClientId'] as const;

/** "Coordonnées": the payer among the site's paying clients and the quotation's own, the recipient, the payer's address. */
export function QuotationContactSection() {
  const { t } = useTranslation('quotationSheet');
  const quotation = useQuotationTextsOfForm(FIELDS);
  const payerChoice = usePayerChoice(quotation.SiteClientId, 'QuotationContactSection');
  const { siteId, conditions } = payerChoice;
  const payerId = quotation.PayingClientId;
  const payer = useStoreItem(getStoreByName('client'), payerId);
  const payerSite = useStoreItem(getStoreByName('site'), textOf(payer?.SiteId));
  const address = useStoreItem(getStoreByName('address'), textOf(payerSite?.AddressId));
  useEffect(() => {
    if (payerId && !payer) void loadByIds('client', [payerId]);
  }, [payerId, payer]);
  useEffect(() => {
    if (textOf(payer?.SiteId) && !payerSite) void loadByIds('site', [textOf(payer?.SiteId)]);
  }, [payer, payerSite]);
  useEffect(() => {
    if (textOf(payerSite?.AddressId) && !address) void loadByIds('address', [textOf(payerSite?.AddressId)]);
  }, [payerSite, address]);
  const shown = (v: unknown) => textOf(v) ?? '';
  return (
    <FormSection title={t('sections.contact')} icon={<Contact />} variant="info">
      <div className="flex flex-col gap-2" data-quotation-contact>
        <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
          <ClientCombobox field="PayingClientId" queryConditions={conditions} placeholder={siteId ? t('placeholders.selectPayer') : t('placeholders.noSiteSelected')} />
          <TextInput field="Recipient" label={t('fields.recipient')} />
          <TextInput label={t('contact.address')} value={shown(address?.Address1)} readOnly />
          <TextInput label={t('contact.additionalAddress')} value={shown(address?.AdditionalAddress)} readOnly />
          <TextInput label={t('contact.zip')} value={shown(address?.Zip)} readOnly />
          <TextInput label={t('contact.city')} value={shown(address?.City)} readOnly />
          <TextInput label={t('contact.phone')} value={payerPhone(payer)} readOnly />
        </AutoFormGrid>
        <NoPayerNotice choice={payerChoice} text={t('messages.noPayerConfigured')} />
      </div>
    </FormSection>
  );
}
