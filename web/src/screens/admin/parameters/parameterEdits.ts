// Reading and writing the page's rows: a parameter row's value from its record and its edit
// into the records (the core says what each edit changes), a user row through the user's
// configuration. Nothing is sent before Save.
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { getConfigRow } from '../../../modules/userConfig/state/getConfigRow';
import { getConfigValue } from '../../../modules/userConfig/state/getConfigValue';
import { setConfigValue } from '../../../modules/userConfig/state/setConfigValue';
import type { UserConfigKey, UserConfigValues } from '../../../modules/userConfig/state/UserConfigValues';
import { userConfigStore } from '../../../modules/userConfig/state/userConfigStore';
import type { ParameterDescriptor } from '../adminCatalogues';
import * as coreOps from '../../../modules/admin/coreOps';

export const parameterStore = () => getStoreByName('parameter');

/** The first record of each parameter name. */
export function recordsByName(records: readonly EntityRecord[]): Map<string, EntityRecord> {
  const map = new Map<string, EntityRecord>();
  for (const r of records) if (typeof r.Name === 'string' && !map.has(r.Name)) map.set(r.Name, r);
  return map;
}

export function rowValue(row: ParameterDescriptor, record: EntityRecord | undefined): unknown {
  if (!record) return undefined;
  const value = coreOps.parameterRowValue(row, record);
  return value === null ? undefined : value;
}

/** Writes an edit into the records it changes (a rich text also into its plain-text twin). */
export function writeRow(row: ParameterDescriptor, value: unknown, records: ReadonlyMap<string, EntityRecord>): void {
  const store = parameterStore();
  if (!store) return;
  const changes = coreOps.parameterRowWrite(row, value ?? null);
  for (const change of changes) {
    const record = records.get(change.name);
    if (record && typeof record.Id === 'string' && record.Value !== change.value) store.updateItemLocally(record.Id, { Value: change.value });
  }
}

export function userRowValue(row: ParameterDescriptor): unknown {
  try {
    return getConfigValue(row.configKey as UserConfigKey);
  } catch {
    return undefined;
  }
}

export function writeUserRow(row: ParameterDescriptor, value: unknown): void {
  const key = row.configKey as UserConfigKey;
  setConfigValue(key, value as UserConfigValues[typeof key]);
}

export function isUserRowModified(row: ParameterDescriptor): boolean {
  const config = getConfigRow(row.configKey as UserConfigKey);
  if (!config || typeof config.Id !== 'string') return false;
  const store = userConfigStore();
  return store.isItemCreated(config.Id) || store.isItemModified(config.Id);
}
