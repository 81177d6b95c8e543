import { IdCard } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { MailInput } from '../../kit/fields/MailInput';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFormField } from '../../kit/form/useFormField';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SiteAddressAccessSection } from '../../modules/sites/components/SiteAddressAccessSection';
import { useCollapsibleSections } from '../../modules/sites/hooks/useCollapsibleSections';

const CARDS = ['identity', 'address', 'access'] as const;

/** One contact of a supplier: who they are, then their address and its access. */
export function SupplierContactEditor({ contactId }: { contactId: string }) {
  return (
    <FormProvider storeName="supplierContact" itemId={contactId}>
      <ContactCards />
    </FormProvider>
  );
}

function ContactCards() {
  const { t } = useTranslation('articleSupplierSheet');
  const cards = useCollapsibleSections(CARDS, false);
  const collapse = (key: string) => ({ isCollapsible: true, isCollapsed: cards.isCollapsed(key), onToggleCollapse: () => cards.toggle(key) });
  const address = useFormField('AddressId');
  const civilities = useCivilitySuggestions();
  return (
    <div className="flex flex-col gap-3 p-2">
      <FormSection title={t('contacts.identity')} icon={<IdCard className="size-4" aria-hidden />} variant="primary" {...collapse('identity')}>
        <AutoFormGrid minItemWidth={120} maxColumns={2} gap={8}>
          <TextInput field="Civility" onSearch={civilities.search} debounceMs={0} suggestions={civilities.found} />
          <TextInput field="Name" />
          <TextInput field="Position" span={2} />
          <TextInput field="Phone" />
          <TextInput field="MobilePhone" />
          <TextInput field="Fax" />
          <MailInput field="Email" />
        </AutoFormGrid>
      </FormSection>
      <SiteAddressAccessSection
        addressId={typeof address.value === 'string' ? address.value : null}
        onAddressIdChange={address.onChange}
        addressCollapse={collapse('address')}
        accessCollapse={collapse('access')}
      />
    </div>
  );
}

/** The civilities already given to contacts, trimmed, once each, sorted, filtered by what is typed. */
function useCivilitySuggestions(): { found: string[]; search: (text: string) => void } {
  const cache = useStoreCache(getStoreByName('supplierContact'));
  const all = useMemo(
    () => [...new Set(cache.map((c) => (typeof c.Civility === 'string' ? c.Civility.trim() : '')).filter((c) => c !== ''))].sort((a, b) => a.localeCompare(b)),
    [cache],
  );
  const [found, setFound] = useState<string[]>([]);
  return { found, search: (text) => setFound(all.filter((c) => c.toLowerCase().includes(text.trim().toLowerCase()))) };
}
