// Planning views over the WebAssembly core and a fake business server: the page's constants
// against the core's, the configurator's option texts, and the view in force as views are
// deleted, saved and applied.
import '../../kit/testing/withDom';
import i18next from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { useAuthStore } from '../session/state/useAuthStore';
import { useUserListPreferencesStore } from '../userConfig/state/useUserListPreferencesStore';
import * as config from './planningViewConfig';
import { usePlanningViewPresets } from './usePlanningViewPresets';
import * as coreOps from '../../core/ops.generated';

const ctx = useNodeCore(['userListPreferences']);
const USER = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';
const id = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const FAVOURITE = id(1);
const OTHER = id(2);
const views = () => getStoreByName('userListPreferences')!;
const horizontal = () => ({ ...config.defaultPlanningViewContent(), general: { ...config.DEFAULT_GENERAL_SETTINGS, layoutMode: 'horizontal' as const } });

let root: Root | undefined;
let hook: ReturnType<typeof usePlanningViewPresets>;
let requests: { method: string; path: string }[];
function Probe() {
  hook = usePlanningViewPresets();
  return null;
}
async function mount() {
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(<Probe />);
  });
}

beforeAll(() => initKitTexts());
beforeEach(() => {
  requests = [];
  useAuthStore.setState({ user: { id: USER, username: 'claire', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' } });
  ctx.server.on((r) => {
    requests.push({ method: r.method, path: r.path });
    const body = Array.isArray(r.body) ? (r.body as { Id?: string }[]) : [];
    if (r.method === 'PATCH') return { status: 200, body: { SyncedModels: body.map((m) => ({ Id: m.Id })), SkippedModels: [], IsSuccess: true } };
    if (r.method === 'POST') return { status: 200, body: { CreatedModels: r.body, SkippedModels: [], IsSuccess: true } };
    if (r.method === 'DELETE') return { status: 200, body: { Data: body.map((m) => ({ Id: m.Id ?? m, IsSuccess: true })), IsSuccess: true } };
    return undefined;
  });
  useUserListPreferencesStore.getState().clearSelectedId('planningResource');
  views().addItemsToCache([
    { Id: FAVOURITE, UserId: USER, ListType: 'planningResource', Name: 'Favori', Content: config.serializePlanningViewContent(horizontal()), IsDefault: true, IsShared: false },
    { Id: OTHER, UserId: USER, ListType: 'planningResource', Name: 'Autre', Content: '{"eventFields":["Client.Name","Technician.Name","TechnicianId"]}', IsDefault: false, IsShared: false },
  ]);
});
afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
  document.body.innerHTML = '';
});

describe('planning view module', () => {
  it('holds the core\'s defaults, options and older names', () => {
    const core = coreOps.planningViewDefaults();
    expect(core.generalSettings).toEqual(config.DEFAULT_GENERAL_SETTINGS);
    expect(core.eventFields).toEqual(config.DEFAULT_EVENT_FIELDS);
    expect(core.infoFields).toEqual(config.DEFAULT_INFO_FIELDS);
    expect(core.layoutModeOptions).toEqual(config.LAYOUT_MODE_OPTIONS);
    expect(core.slotDurationOptions).toEqual(config.SLOT_DURATION_OPTIONS);
    expect(core.legacyFieldKeys).toEqual(config.LEGACY_PLANNING_FIELD_KEYS);
    expect([core.entityName, core.listType, core.appointmentAddressPath]).toEqual([config.ENTITY_NAME, config.PLANNING_LIST_TYPE, config.APPOINTMENT_ADDRESS_PATH]);
  });

  it('reads the option texts of the configurator', () => {
    const t = i18next.getFixedT('fr', 'planning');
    expect(config.LAYOUT_MODE_OPTIONS.map((o) => t(o.labelKey))).toEqual(['Vertical (techniciens en colonnes)', 'Horizontal (techniciens en lignes)']);
    expect(config.SLOT_DURATION_OPTIONS.map((o) => t(o.labelKey))).toEqual(['15 minutes', '30 minutes', '45 minutes', '1 heure']);
  });

  it('writes the version first and reads older names as their keys', () => {
    expect(config.serializePlanningViewContent(config.defaultPlanningViewContent()).startsWith('{"v":2,')).toBe(true);
    expect(config.normalizePlanningFieldKeys(['Client.Name', 'Technician.Name', 'TechnicianId'])).toEqual(['TechnicianId']);
    expect(config.parsePlanningViewContent('not json')).toBeNull();
  });
});

describe('planning view presets', () => {
  it('lists the built-in view first by its name, and the favourite is in force', async () => {
    await mount();
    expect(hook.views.map((v) => v.name)).toEqual(['Vue par défaut', 'Favori', 'Autre']);
    expect(hook.viewInForceId).toBe(FAVOURITE);
    expect(hook.generalSettings.layoutMode).toBe('horizontal');
    expect(hook.isReadOnly).toBe(true);
  });

  it('names a new view "Nouvelle vue" with the default content', async () => {
    await mount();
    let created = { id: '', name: '' };
    await act(async () => {
      created = hook.createView();
    });
    expect(created.name).toBe('Nouvelle vue');
    expect(config.parsePlanningViewContent(String(views().getById(created.id)!.Content))).toEqual(config.defaultPlanningViewContent());
  });

  it('fails to create a view with nobody signed in', async () => {
    useAuthStore.setState({ user: null });
    await mount();
    expect(() => hook.createView()).toThrow('User not authenticated');
  });

  it('applying a stored view writes its content and puts it in force; its older names read as keys', async () => {
    await mount();
    await act(async () => hook.selectView(OTHER));
    expect(hook.selectedViewContent.eventFields).toEqual(['TechnicianId']);
    await act(async () => hook.apply({ ...hook.selectedViewContent, infoFields: ['Duration'] }));
    expect(hook.viewInForceId).toBe(OTHER);
    expect(hook.infoFields).toEqual(['Duration']);
    expect(String(views().getById(OTHER)!.Content).startsWith('{"v":2,')).toBe(true);
    expect(requests.some((r) => r.method === 'PATCH')).toBe(true);
  });

  it('applying the built-in view writes no record yet puts it in force', async () => {
    await mount();
    await act(async () => hook.apply(horizontal()));
    expect(hook.viewInForceId).toBe('__default__');
    expect(hook.generalSettings.layoutMode).toBe('vertical');
    expect(requests.filter((r) => r.method !== 'GET')).toEqual([]);
    expect(views().getById(FAVOURITE)!.Content).toBe(config.serializePlanningViewContent(horizontal()));
  });

  it('deleting the view in force and saving leaves the favourite, else the built-in', async () => {
    await mount();
    await act(async () => hook.selectView(OTHER));
    await act(async () => hook.apply(hook.selectedViewContent));
    expect(hook.viewInForceId).toBe(OTHER);
    const save = () => useUserListPreferencesStore.getState().saveAll();
    await act(async () => hook.deleteView(OTHER));
    await act(async () => save());
    expect(hook.viewInForceId).toBe(FAVOURITE);
    expect(requests.some((r) => r.method === 'DELETE')).toBe(true);
    await act(async () => hook.deleteView(FAVOURITE));
    await act(async () => save());
    expect(hook.viewInForceId).toBe('__default__');
  });

  it('updating the built-in view\'s content is ignored', async () => {
    await mount();
    await act(async () => hook.updateViewContent('__default__', horizontal()));
    expect([FAVOURITE, OTHER].map((v) => views().isItemModified(v))).toEqual([false, false]);
  });
});
