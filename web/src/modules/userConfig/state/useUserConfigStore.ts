// The user-configuration store with its preference operations. Components select from it
// (`useUserConfigStore((s) => s.getConfigValue('favoriteTabs'))`) and re-render when the
// selected value changes; code outside React uses `useUserConfigStore.getState()`.
import { useStoresSelector } from '../hooks/useStoresSelector';
import { getConfigRow } from './getConfigRow';
import { getConfigValue } from './getConfigValue';
import { setConfigValue } from './setConfigValue';
import { userConfigStore } from './userConfigStore';

const operations = {
  get store() {
    return userConfigStore();
  },
  getConfigRow,
  getConfigValue,
  setConfigValue,
  saveAll: () => userConfigStore().saveAll(),
};

export type UserConfigOperations = typeof operations;

const subscribeStore = (wake: () => void) => userConfigStore().mirror.subscribe(wake);

function useSelected<T>(selector: (state: UserConfigOperations) => T): T {
  return useStoresSelector([subscribeStore], () => selector(operations));
}

export const useUserConfigStore = Object.assign(useSelected, { getState: () => operations });
