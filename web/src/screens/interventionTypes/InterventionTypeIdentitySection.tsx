import { Info } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { TextInput } from '../../kit/fields/TextInput';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { InterventionTypeColorField } from './InterventionTypeColorField';

/** The label, colour, analytic code and sale type of an intervention type. */
export function InterventionTypeIdentitySection() {
  const { t } = useTranslation('interventionTypeSheet');
  return (
    <FormSection title={t('sections.identity')} icon={<Info className="size-4" aria-hidden />} variant="primary">
      <div data-identity-grid>
        <AutoFormGrid minItemWidth={160} maxColumns={2} gap={12}>
          <TextInput field="Label" span={2} />
          <InterventionTypeColorField />
          <SmartCombobox field="AnalyticId" storeName="analytic" allowClear />
          <SmartCombobox field="SaleTypeId" storeName="saleType" allowClear />
        </AutoFormGrid>
      </div>
    </FormSection>
  );
}
