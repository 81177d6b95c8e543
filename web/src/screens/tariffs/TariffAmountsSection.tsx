import { Euro } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';

/** The tariff's amounts (the one the company parameter does not enter is computed) and its flags. */
export function TariffAmountsSection() {
  const { t } = useTranslation('tariffSheet');
  return (
    <FormSection title={t('sections.amounts')} icon={<Euro className="size-4" aria-hidden />} variant="secondary">
      <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
        <NumberInput field="AmoutWithoutTax" suffix="€" decimals={2} />
        <SmartCombobox field="VatId" storeName="vat" />
        <NumberInput field="AmountIncludingTax" suffix="€" decimals={2} />
        <NumberInput field="CostPrice" suffix="€" decimals={2} />
        <Checkbox field="ContractOption" />
        <Checkbox field="NotIncrease" />
        <Checkbox field="AvailableInApp" />
      </AutoFormGrid>
    </FormSection>
  );
}
