import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { DropdownOption } from '../../kit/options/DropdownOption';

/** Months between two invoices of a contract; 0 invoices it with the maintenance. */
export const CONTRACT_INVOICING_PERIODS = [12, 6, 3, 2, 1, 0] as const;

/** The invoicing periods of a contract, labelled in the interface language. */
export function useContractInvoicingOptions(): DropdownOption[] {
  const { t } = useTranslation('contractSheet');
  return useMemo(() => CONTRACT_INVOICING_PERIODS.map((value) => ({ value, label: t(`options.invoicing.${value}`) })), [t]);
}
