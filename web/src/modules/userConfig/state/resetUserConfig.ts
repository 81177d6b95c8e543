import { notify } from '../../../kit/dialogs/notify';
import { failureMessage } from '../utils/failureMessage';
import { transferText } from '../utils/transferText';
import { currentUserRecords } from './currentUserRecords';
import { saveUserConfiguration } from './saveUserConfiguration';
import { useUserFilterPreferencesStore } from './useUserFilterPreferencesStore';
import { useUserListPreferencesStore } from './useUserListPreferencesStore';
import { userConfigStore } from './userConfigStore';

const SKIP_RULES = { skipRules: true };
const ids = (records: { Id?: unknown }[]) => records.map((r) => String(r.Id));

/** Deletes every view, filter and preference of the signed-in user, after confirmation. */
export async function resetUserConfig(): Promise<void> {
  const title = transferText('label');
  if (!(await notify.confirm(transferText('reset.confirm'), { title, confirmLabel: transferText('reset.action') }))) return;
  try {
    const { filters, views, configRows } = currentUserRecords();
    const filterStore = useUserFilterPreferencesStore.getState();
    const viewStore = useUserListPreferencesStore.getState();
    viewStore.store.markItemsForDeletion(ids(views), SKIP_RULES);
    filterStore.store.markItemsForDeletion(ids(filters), SKIP_RULES);
    userConfigStore().markItemsForDeletion(ids(configRows), SKIP_RULES);
    await saveUserConfiguration();
    filterStore.clearAllSelectedIds();
    viewStore.clearAllSelectedIds();
    notify.success(
      [transferText('reset.done', { configs: configRows.length, views: views.length, filters: filters.length }), transferText('restartAdvised')].join(
        '\n\n',
      ),
      title,
    );
  } catch (error) {
    notify.error(failureMessage(error, transferText('reset.failed')), title);
  }
}
