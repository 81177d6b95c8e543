import { Wallet } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { NumberInput } from '../../../kit/fields/NumberInput';
import { TextInput } from '../../../kit/fields/TextInput';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../../kit/sheet/FormSection';

/** "Règlement & Acompte": state, payment method, deposit, retention, order and financing. */
export function QuotationPaymentSection() {
  const { t } = useTranslation('quotationSheet');
  const select = t('placeholders.select');
  return (
    <FormSection title={t('sections.payment')} icon={<Wallet />} variant="success">
      <div data-quotation-payment className="flex flex-col gap-3">
        <AutoFormGrid minItemWidth={150} maxColumns={4} gap={12}>
          <SmartCombobox field="QuotationStateId" storeName="quotationState" labelField="Label" placeholder={select} />
          <SmartCombobox field="PaymentMethodId" storeName="paymentMethod" placeholder={select} />
          <Checkbox field="Completed" />
          <Checkbox field="DoNotPrintTotals" />
        </AutoFormGrid>
        <AutoFormGrid minItemWidth={150} maxColumns={4} gap={12}>
          <NumberInput field="RequestedDeposit" decimals={2} suffix="€" placeholder="0.00" />
          <NumberInput field="DepositPercentage" decimals={2} suffix="%" placeholder="0.00" />
          <NumberInput field="RetentionAmount" decimals={2} suffix="€" placeholder="0.00" />
          <NumberInput field="RetentionPercentage" decimals={2} suffix="%" placeholder="0.00" />
          <DatePicker field="Relaunch" />
          <Checkbox field="CustomerOrder" span={2} />
          <DatePicker field="OrderDate" />
          <TextInput field="ChorusCommitment" span={2} />
          <TextInput field="ChorusService" span={2} />
          <TextInput field="FinancingLabel" />
          <NumberInput field="FinancingAmount" decimals={2} suffix="€" placeholder="0.00" />
          <DatePicker field="FinancingAcceptanceDate" />
          <TextInput field="FinancingReference" />
        </AutoFormGrid>
      </div>
    </FormSection>
  );
}
