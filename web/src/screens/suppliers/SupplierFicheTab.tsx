import { BookOpen, Contact, Handshake } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import { MailInput } from '../../kit/fields/MailInput';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormField } from '../../kit/form/useFormField';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { SitePickerSection } from '../../modules/sites/components/SitePickerSection';
import { ediInterfaceSuggestions } from './EDI_INTERFACES';

/** The supplier's identity, purchasing conditions, site and accounting, bound to its form. */
export function SupplierFicheTab() {
  const { t } = useTranslation('articleSupplierSheet');
  const [edi, setEdi] = useState<string[]>([]);
  const site = useFormField('SiteId');
  const name = useFormField('Name').value;
  const readOnly = useSheetReadOnly();
  return (
    <SectionGrid columns={6} spans={[3, 3, 3, 3]} gap={16}>
      <FormSection title={t('sections.identity')} icon={<Contact className="size-4" aria-hidden />} variant="primary">
        <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
          <TextInput field="Name" span={2} />
          <TextInput field="Phone" />
          <TextInput field="Fax" />
          <MailInput field="Email" />
          <TextInput field="Contact" />
          <TextInput field="OrderReference" span={2} />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.conditions')} icon={<Handshake className="size-4" aria-hidden />} variant="secondary">
        <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
          <TextInput field="ClientReferenceFromSupplier" />
          <SmartCombobox field="SupplierTypeId" storeName="supplierType" />
          <SmartCombobox field="PaymentMethodId" storeName="paymentMethod" />
          <SmartCombobox field="VatId" storeName="vat" />
          <NumberInput field="ShippingCost" suffix="€" decimals={2} />
          <Checkbox field="PrintCostedOrder" />
          <TextInput field="EdiInterface" onSearch={(text) => setEdi(ediInterfaceSuggestions(text))} debounceMs={0} suggestions={edi} />
          <TextInput field="GlnCode" />
        </AutoFormGrid>
      </FormSection>
      <SitePickerSection
        siteId={typeof site.value === 'string' ? site.value : null}
        onSiteIdChange={site.onChange}
        siteNameForCreation={typeof name === 'string' ? name : null}
        readOnly={readOnly || site.disabled}
      />
      <FormSection title={t('sections.accounting')} icon={<BookOpen className="size-4" aria-hidden />} variant="accent">
        <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
          <TextInput field="Account" />
          <TextInput field="Auxiliary" />
          <TextArea field="Comment" rows={8} span={2} />
        </AutoFormGrid>
      </FormSection>
    </SectionGrid>
  );
}
