import { notify } from '../../../kit/dialogs/notify';
import { contentText } from '../utils/contentText';
import { failureMessage } from '../utils/failureMessage';
import { parseUserConfigExport } from '../utils/parseUserConfigExport';
import { transferText } from '../utils/transferText';
import { currentUserRecords } from './currentUserRecords';
import { EXPORTED_CONFIG_KEYS } from './EXPORTED_CONFIG_KEYS';
import { saveUserConfiguration } from './saveUserConfiguration';
import { setConfigValue } from './setConfigValue';
import { USER_CONFIG_KEYS } from './USER_CONFIG_KEYS';
import { useUserFilterPreferencesStore } from './useUserFilterPreferencesStore';
import { useUserListPreferencesStore } from './useUserListPreferencesStore';
import type { UserConfigKey, UserConfigValues } from './UserConfigValues';

const SKIP_RULES = { skipRules: true };

/**
 * Replaces the signed-in user's views and filters by those of an export file (recreated with
 * new ids, each view still applying its filter) and takes the file's display preferences
 * that pass their checks; then saves filters, views and preferences in that order.
 */
export async function importUserConfig(text: string): Promise<void> {
  const title = transferText('label');
  const file = parseUserConfigExport(text);
  if (file === null) {
    notify.error(transferText('import.invalidFile'), title);
    return;
  }
  if (!(await notify.confirm(transferText('import.confirm'), { title }))) return;
  try {
    const { userId, filters, views } = currentUserRecords();
    const filterStore = useUserFilterPreferencesStore.getState();
    const viewStore = useUserListPreferencesStore.getState();
    viewStore.store.markItemsForDeletion(views.map((v) => String(v.Id)), SKIP_RULES);
    filterStore.store.markItemsForDeletion(filters.map((f) => String(f.Id)), SKIP_RULES);

    const newIdByRef = new Map<string, string>();
    for (const entry of file.filters) {
      const id = filterStore.store.createItemLocally(
        { UserId: userId, ListType: entry.listType, Name: entry.name, Content: contentText(entry.content), DefaultFilter: entry.defaultFilter },
        SKIP_RULES,
      );
      newIdByRef.set(entry.ref, id);
    }
    for (const entry of file.views)
      viewStore.store.createItemLocally(
        {
          UserId: userId,
          ListType: entry.listType,
          Name: entry.name,
          Content: contentText(entry.content),
          IsDefault: entry.isDefault,
          IsShared: false,
          FilterPreferencesId: (entry.filterRef !== null && newIdByRef.get(entry.filterRef)) || null,
        },
        SKIP_RULES,
      );

    let configs = 0;
    for (const key of EXPORTED_CONFIG_KEYS) {
      if (!Object.hasOwn(file.configs, key)) continue;
      const value = USER_CONFIG_KEYS[key].schema(file.configs[key]);
      if (value === undefined) continue;
      setConfigValue(key as UserConfigKey, value as UserConfigValues[UserConfigKey]);
      configs += 1;
    }

    await saveUserConfiguration();
    filterStore.clearAllSelectedIds();
    viewStore.clearAllSelectedIds();
    notify.success(
      [
        transferText('import.done', { configs, views: file.views.length, filters: file.filters.length }),
        transferText('import.foreignDataNote'),
        transferText('restartAdvised'),
      ].join('\n\n'),
      title,
    );
  } catch (error) {
    notify.error(failureMessage(error, transferText('import.failed')), title);
  }
}
