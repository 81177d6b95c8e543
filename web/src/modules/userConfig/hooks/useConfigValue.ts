import { getConfigValue } from '../state/getConfigValue';
import type { UserConfigKey, UserConfigValues } from '../state/UserConfigValues';
import { useUserConfigStore } from '../state/useUserConfigStore';

/** The signed-in user's value of a preference, live. */
export function useConfigValue<K extends UserConfigKey>(key: K): UserConfigValues[K] {
  return useUserConfigStore(() => getConfigValue(key));
}
