import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { DropdownOption } from '../../../kit/options/DropdownOption';

const PRIORITIES = ['client', 'site', 'site_sinon_client'] as const;

/** Whose discount a client at a site gets: the client's, the site's, or the site's else the client's. */
export function useDiscountPriorityOptions(): DropdownOption[] {
  const { t } = useTranslation('enums');
  return useMemo(() => PRIORITIES.map((value) => ({ value, label: t(`discountPriority.${value}`) })), [t]);
}
