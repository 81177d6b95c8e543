import { Building2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { TextInput } from '../../kit/fields/TextInput';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';

/** The agency's identity card, bound to the agency's form: name, code, company and SIRET number. */
export function AgencyIdentitySection() {
  const { t } = useTranslation('agencySheet');
  return (
    <FormSection title={t('sections.identity')} icon={<Building2 className="size-4" aria-hidden />} variant="primary">
      <AutoFormGrid minItemWidth={200} maxColumns={2} gap={8}>
        <TextInput field="Name" />
        <TextInput field="Code" />
        <SmartCombobox field="CompanyId" storeName="company" />
        <TextInput field="SiretNumber" />
      </AutoFormGrid>
    </FormSection>
  );
}
