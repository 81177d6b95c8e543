import { getConfigRow } from './getConfigRow';
import { requireCurrentUserId } from './requireCurrentUserId';
import { userConfigStore } from './userConfigStore';
import type { UserConfigKey, UserConfigValues } from './UserConfigValues';

/**
 * Writes the value as JSON text into the user's record of that key, creating the record
 * when there is none. Nothing is saved: the caller saves the store.
 */
export function setConfigValue<K extends UserConfigKey>(key: K, value: UserConfigValues[K]): void {
  const userId = requireCurrentUserId();
  const content = JSON.stringify(value);
  const row = getConfigRow(key);
  const store = userConfigStore();
  if (row !== null) store.updateItemLocally(String(row.Id), { Content: content });
  else store.createItemLocally({ UserId: userId, Label: key, Content: content });
}
