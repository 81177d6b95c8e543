import { useTranslation } from 'react-i18next';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useSheetContext } from '../../kit/form/useSheetContext';

/**
 * Whether the campaign's sheet is read-only, with the reason its lock gives, for the controls
 * not bound to one of its fields (the sort order list, the link pickers): a bound field takes
 * the reason from its own access, these would show none.
 */
export function useCampaignLock(): { readOnly: boolean; reason: string | undefined } {
  // The reason is a text of the interface language.
  useTranslation('access');
  const sheet = useSheetContext();
  const readOnly = sheet !== null && sheet.access.level !== AccessLevel.Modify;
  return { readOnly, reason: readOnly ? translateAccessReason(sheet.access.reasonKey) : undefined };
}
