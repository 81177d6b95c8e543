import { deepFreeze } from '../utils/deepFreeze';
import { getConfigRow } from './getConfigRow';
import { USER_CONFIG_KEYS } from './USER_CONFIG_KEYS';
import type { UserConfigKey, UserConfigValues } from './UserConfigValues';

/**
 * The signed-in user's value of that key, checked by the key's schema (missing fields given
 * their defaults); the key's default when there is no record, its text is not JSON or does
 * not fit, or nobody is signed in. The value is frozen, like the records it comes from:
 * change a copy and write it back with `setConfigValue`.
 */
export function getConfigValue<K extends UserConfigKey>(key: K): UserConfigValues[K] {
  const entry = USER_CONFIG_KEYS[key];
  try {
    const row = getConfigRow(key);
    if (row === null || typeof row.Content !== 'string') return entry.default;
    const value = entry.schema(JSON.parse(row.Content));
    return value === undefined ? entry.default : deepFreeze(value);
  } catch {
    return entry.default;
  }
}
