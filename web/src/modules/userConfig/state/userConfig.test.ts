import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { useAuthStore } from '../../session/state/useAuthStore';
import { EXPORTED_CONFIG_KEYS } from './EXPORTED_CONFIG_KEYS';
import { getConfigRow } from './getConfigRow';
import { getConfigValue } from './getConfigValue';
import { setConfigValue } from './setConfigValue';
import { USER_CONFIG_KEYS } from './USER_CONFIG_KEYS';
import { userConfigStore } from './userConfigStore';
import type { UserConfigKey } from './UserConfigValues';

useNodeCore(['userConfig']);
const ME = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';
const OTHER = '0b5e3f1a-6c1d-4e2a-9f00-000000000002';
let n = 0;
const nextId = () => `0190a000-0000-7000-8000-${String(++n).padStart(12, '0')}`;

function signIn(id: string | null) {
  useAuthStore.setState({
    user: id === null ? null : { id, username: 'claire', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' },
  });
}

function rows(...list: [user: string, label: string, content: string][]) {
  signIn(ME);
  userConfigStore().addItemsToCache(list.map(([UserId, Label, Content]) => ({ Id: nextId(), UserId, Label, Content })));
}

describe('user-configuration values', () => {
  it('has eleven keys; the six exported ones are among them', () => {
    expect(Object.keys(USER_CONFIG_KEYS)).toHaveLength(11);
    for (const key of EXPORTED_CONFIG_KEYS) expect(USER_CONFIG_KEYS[key].key).toBe(key);
  });

  it.each<[UserConfigKey, unknown]>([
    ['askSaveOnTabClose', 'always'],
    ['planningDefaults', { sortOrder: '2', saturday: false, sunday: false, confirmed: false, parcDetails: false, onPeriod: false }],
    ['openSheetOnCreate', true],
    ['tableCompactMode', 'fromView'],
    ['selectedPrinter', ''],
    ['favoriteTabs', []],
    ['favoriteArticles', []],
  ])('without a record %s is its default', (key, expected) => {
    signIn(ME);
    expect(getConfigValue(key)).toEqual(expected);
  });

  it.each<[string, UserConfigKey, string, unknown]>([
    ['a valid value', 'askSaveOnTabClose', '"never"', 'never'],
    ['a text outside the allowed values', 'askSaveOnTabClose', '"sometimes"', 'always'],
    ['a text that is not JSON', 'askSaveOnTabClose', 'never', 'always'],
    ['a partial object (defaults filled)', 'planningDefaults', '{"sortOrder":"1"}',
      { sortOrder: '1', saturday: false, sunday: false, confirmed: false, parcDetails: false, onPeriod: false }],
    ['an object with a wrong field type', 'planningDefaults', '{"saturday":"yes"}',
      { sortOrder: '2', saturday: false, sunday: false, confirmed: false, parcDetails: false, onPeriod: false }],
    ['favourites of the wrong shape', 'favoriteTabs', '[{"tabId":3}]', []],
    ['favourites', 'favoriteTabs', '[{"tabId":"clients","label":"Clients"}]', [{ tabId: 'clients', label: 'Clients' }]],
    ['a tri-state mode', 'tableShowLocksMode', '"forceOff"', 'forceOff'],
  ])('%s: %s %s reads as expected', (_name, key, content, expected) => {
    rows([ME, key, content]);
    expect(getConfigValue(key)).toEqual(expected);
  });

  it('reads only the signed-in user’s records, and defaults when nobody is signed in', () => {
    rows([OTHER, 'selectedPrinter', '"PDF"']);
    expect(getConfigRow('selectedPrinter')).toBeNull();
    expect(getConfigValue('selectedPrinter')).toBe('');
    rows([ME, 'selectedPrinter', '"Bureau"']);
    expect(getConfigValue('selectedPrinter')).toBe('Bureau');
    signIn(null);
    expect(getConfigValue('selectedPrinter')).toBe('');
    expect(() => setConfigValue('selectedPrinter', 'x')).toThrow('User not authenticated');
  });

  it('setting a new key twice before saving creates one record, then changes it', () => {
    signIn(ME);
    setConfigValue('openSheetOnCreate', false);
    setConfigValue('openSheetOnCreate', true);
    const store = userConfigStore();
    expect(store.createdItemIds.size).toBe(1);
    const row = getConfigRow('openSheetOnCreate')!;
    expect(row).toMatchObject({ UserId: ME, Label: 'openSheetOnCreate', Content: 'true' });
    expect(getConfigValue('openSheetOnCreate')).toBe(true);
  });

  it('setting an existing key changes its record’s content only; values read are frozen', () => {
    rows([ME, 'favoriteTabs', '[]']);
    const id = String(getConfigRow('favoriteTabs')!.Id);
    expect(() => getConfigValue('favoriteTabs').push({ tabId: 'x', label: 'x' })).toThrow(TypeError);
    setConfigValue('favoriteTabs', [{ tabId: 'invoices', label: 'Factures' }]);
    expect(userConfigStore().isItemModified(id)).toBe(true);
    expect(getConfigValue('favoriteTabs')).toEqual([{ tabId: 'invoices', label: 'Factures' }]);
  });

  it('reads a one-page board of an earlier layout and clamps the active page; a broken one is the default', () => {
    rows([ME, 'navigationBoardLayout', JSON.stringify({ icons: { clients: { col: 1, row: 0 } } })]);
    expect(getConfigValue('navigationBoardLayout')).toEqual({
      pages: [{ icons: { clients: { col: 1, row: 0, bg: null } }, hiddenIcons: [], tiles: {}, boxes: {} }],
      activePage: 0,
      iconSize: 'normal',
      toolboxPosition: null,
    });
    userConfigStore().reset();
    rows([ME, 'navigationBoardLayout', JSON.stringify({ pages: [{}, {}], activePage: 5 })]);
    expect(getConfigValue('navigationBoardLayout').activePage).toBe(1);
    userConfigStore().reset();
    rows([ME, 'navigationBoardLayout', JSON.stringify({ pages: [{}, {}, {}, {}] })]);
    const fallback = getConfigValue('navigationBoardLayout');
    expect(fallback).toBe(USER_CONFIG_KEYS.navigationBoardLayout.default);
    expect(fallback.pages).toHaveLength(2);
    expect(fallback.pages[0]!.boxes['default-parc']).toEqual({
      col: 1, row: 4, label: '', labelKey: 'navigationBoard.boxes.parc', modules: ['deviceTypes', 'deviceCategorys'], bg: null,
    });
    expect(Object.keys(fallback.pages[1]!.tiles)).toHaveLength(22);
  });
});
