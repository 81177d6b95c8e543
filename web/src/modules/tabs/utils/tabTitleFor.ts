import i18next from 'i18next';
import { entityTabTargets } from './entityTabTargets';
import { moduleTitleKeys } from './moduleTabs';
import { TAB_ID_PATTERN } from './TAB_ID_PATTERN';

/** The title of a tab opened from its id alone: its module's title, else its entity's label, else the id. */
export function tabTitleFor(tabId: string): string {
  const key = moduleTitleKeys().get(tabId);
  if (key) return i18next.t(`navigationBoard:${key}`, { defaultValue: tabId });
  const sheet = TAB_ID_PATTERN.exec(tabId);
  const target = sheet ? entityTabTargets.byLowerEndpoint(sheet[1]!) : undefined;
  if (target) return i18next.t(`entities:${target.endpoint}._label`, { defaultValue: target.endpoint });
  return tabId;
}
