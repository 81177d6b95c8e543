import { Landmark } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { BANK_DEPOSIT_TYPES } from '../../generated/entities';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFormField } from '../../kit/form/useFormField';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { BANK_DEPOSIT_TYPE_LABEL_KEYS } from './BANK_DEPOSIT_TYPE_LABEL_KEYS';

function DepositFields() {
  const { t } = useTranslation('bankDepositSheet');
  const agency = useFormField('AgencyId').value;
  const typeOptions = useMemo<DropdownOption[]>(
    () => BANK_DEPOSIT_TYPES.map((type) => ({ value: type, label: t(BANK_DEPOSIT_TYPE_LABEL_KEYS[type]) })),
    [t],
  );
  // The banks offered are the deposit's agency's.
  const bankScope = useMemo(() => ({ field: 'AgencyId', value: agency ?? null }), [agency]);
  return (
    <FormSection className="h-full" title={t('sections.main')} icon={<Landmark className="size-4" aria-hidden />} variant="primary">
      <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
        <DatePicker field="Date" />
        <SmartCombobox field="Type" options={typeOptions} allowClear={false} />
        <SmartCombobox field="AgencyId" storeName="agency" />
        <SmartCombobox field="BankId" storeName="bank" dependsOn={bankScope} />
        <Checkbox field="ForContract" span={2} />
      </AutoFormGrid>
    </FormSection>
  );
}

/** The date, type, agency, bank and contract flag of a bank deposit. */
export function BankDepositMainSection({ bankDepositId }: { bankDepositId: string }) {
  return (
    <FormProvider storeName="bankDeposit" itemId={bankDepositId}>
      <DepositFields />
    </FormProvider>
  );
}
