import i18next from 'i18next';
import { ENTITY_TAB_TARGETS_BY_LOWER_ENDPOINT } from './entityTabTargets';
import { MODULE_TITLE_KEYS } from './moduleTabs';
import { TAB_ID_PATTERN } from './TAB_ID_PATTERN';

/** The title of a tab opened from its id alone: its module's title, else its entity's label, else the id. */
export function tabTitleFor(tabId: string): string {
  const key = MODULE_TITLE_KEYS.get(tabId);
  if (key) return i18next.t(`navigationBoard:${key}`, { defaultValue: tabId });
  const sheet = TAB_ID_PATTERN.exec(tabId);
  const target = sheet ? ENTITY_TAB_TARGETS_BY_LOWER_ENDPOINT.get(sheet[1]!.toLowerCase()) : undefined;
  if (target) return i18next.t(`entities:${target.endpoint}._label`, { defaultValue: target.endpoint });
  return tabId;
}
