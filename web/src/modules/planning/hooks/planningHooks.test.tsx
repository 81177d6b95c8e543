// The planning's hooks over the WebAssembly core and a fake business server: the hub's changes
// loaded by Id after a short delay in one request, moves written or refused with their reason,
// the selection's delete refused by the appointment's lock, and the related records an appointment
// names fetched for its texts.
import '../../../kit/testing/withDom';
import { act, useRef } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { storeEventBus } from '../../../data/events/storeEventBus';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { useHeldStoreVersion } from './useHeldStoreVersion';
import { usePlanningEvents } from './usePlanningEvents';
import { usePlanningRealtimeSync } from './usePlanningRealtimeSync';
import { useRelatedRecordsRefresh } from './useRelatedRecordsRefresh';
import { usePlanningSelection } from './usePlanningSelection';
import { loadPlanningFieldCatalog } from './usePlanningFieldCatalog';
import { planningCore } from '../utils/planningCore';

const ctx = useNodeCore(['appointment', 'technician', 'interventionType', 'siteClient', 'client', 'legalEntity']);
const id = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const DAY = '2026-02-02';
const TECH = id(90);
const appointments = () => getStoreByName('appointment')!;

let root: Root | undefined;
const requests = () => ctx.server.requests;

async function mount(render: () => null) {
  const host = document.createElement('div');
  document.body.append(host);
  const Probe = () => render();
  await act(async () => {
    root = createRoot(host);
    root.render(<Probe />);
  });
}

/** The builds of the range, whole or from the appointments changed since the last (the core's two answers). */
function spyBuilds() {
  const whole = vi.spyOn(planningCore, 'resourcesAndEvents');
  const changed = vi.spyOn(planningCore, 'appointmentEvents');
  return { count: () => whole.mock.calls.length + changed.mock.calls.length };
}

/** Polls a condition with a limit, for effects that come after a delay. */
async function until(condition: () => boolean, limitMs = 3000) {
  const end = Date.now() + limitMs;
  while (!condition()) {
    if (Date.now() > end) throw new Error('condition not met in time');
    await act(async () => new Promise((r) => setTimeout(r, 20)));
  }
}

beforeAll(() => initKitTexts());
beforeEach(() => {
  ctx.server.table('appointment', []);
  ctx.server.on((r) => {
    const body = Array.isArray(r.body) ? (r.body as { Id?: string }[]) : [];
    if (r.method === 'PATCH') return { status: 200, body: { SyncedModels: body.map((m) => ({ Id: m.Id })), SkippedModels: [], IsSuccess: true } };
    return undefined;
  });
  getStoreByName('technician')!.addItemsToCache([{ Id: TECH, Name: 'Alain', DisplayOrder: 1 }]);
  appointments().addItemsToCache([
    { Id: id(1), AppointmentNumber: 'RDV1', StartDatetime: `${DAY}T09:00:00`, EndDatetime: `${DAY}T10:00:00`, Duration: '01:00:00', TechnicianId: TECH },
    { Id: id(2), AppointmentNumber: 'RDV2', StartDatetime: `${DAY}T11:00:00`, EndDatetime: `${DAY}T12:00:00`, Duration: '01:00:00', TechnicianId: TECH, Validated: true },
    { Id: id(3), AppointmentNumber: 'RDV3', StartDatetime: `${DAY}T08:00:00`, EndDatetime: `${DAY}T11:00:00`, Duration: '03:00:00', TechnicianId: TECH },
  ]);
});
afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
  document.body.innerHTML = '';
  vi.restoreAllMocks();
});

describe('usePlanningRealtimeSync', () => {
  it('loads the appointments moved into the day from elsewhere by Id, in one request after a short delay', async () => {
    await mount(() => {
      usePlanningRealtimeSync(DAY, 'resourceDay', [], null);
      return null;
    });
    const moved = (appointmentId: string, start: string) =>
      storeEventBus.emit({ kind: 'ws', entity: 'appointment', wsKind: 'update-unknown', id: appointmentId, changes: { StartDatetime: start } });
    await act(async () => {
      moved(id(10), `${DAY}T10:00:00`);
      moved(id(11), `${DAY}T15:00:00`);
      moved(id(12), '2026-03-01T10:00:00');
    });
    const loads = () => ctx.server.requestsTo('appointment/fetch');
    await until(() => loads().length > 0);
    await act(async () => new Promise((r) => setTimeout(r, 200)));
    expect(loads()).toHaveLength(1);
    const filter = JSON.stringify(loads()[0]!.body);
    expect(filter).toContain(id(10));
    expect(filter).toContain(id(11));
    expect(filter).not.toContain(id(12));
  });
});

describe('usePlanningEvents', () => {
  let events: ReturnType<typeof usePlanningEvents>;
  const later = { onError: vi.fn() };
  beforeEach(() => later.onError.mockReset());
  // The page's filters are kept in its state: the same lists from one render to the next.
  const NONE: string[] = [];
  const mountEvents = () =>
    mount(() => {
      events = usePlanningEvents({
        viewMode: 'resourceDay',
        currentDate: DAY,
        selectedTechnicianIds: NONE,
        selectedTechnicianGroupIds: NONE,
        selectedGeographicalAreaIds: NONE,
        selectedAgencyIds: NONE,
        slotDuration: '00:30:00',
        relatedVersion: 0,
      });
      return null;
    });

  it('loads the intervention types itself, and titles an event with its type once loaded', async () => {
    ctx.server.table('interventionType', [{ Id: id(80), Label: 'Entretien annuel', Color: 0x3366cc }]);
    appointments().addItemsToCache([{ Id: id(5), AppointmentNumber: 'RDV5', StartDatetime: `${DAY}T15:00:00`, Duration: '01:00:00', TechnicianId: TECH, InterventionTypeId: id(80) }]);
    await mountEvents();
    const titleOf = () => events.events.find((e) => e.appointmentId === id(5))?.title;
    await until(() => titleOf() === 'Entretien annuel');
    expect(ctx.server.requestsTo('interventiontype/fetch').map((r) => (r.body as { PageSize?: number }).PageSize)).toEqual([100]);
  });

  it('writes a move into the record: the new start, the end its duration later, no technician in the unassigned column', async () => {
    await mountEvents();
    let moved = false;
    await act(async () => {
      moved = events.moveAppointment(id(1), `${DAY}T14:00:00`, '__unassigned__');
    });
    expect(moved).toBe(true);
    expect(appointments().getById(id(1))).toMatchObject({ StartDatetime: `${DAY}T14:00:00`, EndDatetime: `${DAY}T15:00:00`, TechnicianId: null });
  });

  it.each([
    ['a validated appointment, with its lock reason', id(2), `${DAY}T14:00:00`, /valid/i],
    ['three hours from 22:00', id(3), `${DAY}T22:00:00`, /minuit|dépasse/i],
  ])('refuses %s and says why, sending nothing', async (_case, appointmentId, target, text) => {
    const warning = vi.spyOn(notify, 'warning').mockImplementation(() => undefined as never);
    await mountEvents();
    let moved = true;
    await act(async () => {
      moved = events.moveAppointment(appointmentId, target, TECH);
    });
    expect(moved).toBe(false);
    expect(warning).toHaveBeenCalledTimes(1);
    expect(String(warning.mock.calls[0]![0])).toMatch(text);
    expect(appointments().isItemModified(appointmentId)).toBe(false);
    expect(requests().filter((r) => r.method === 'PATCH')).toHaveLength(0);
  });

  // The frames the tests give by hand, each followed by the tasks queued after it.
  const handFrames = () => {
    const frames: FrameRequestCallback[] = [];
    vi.spyOn(globalThis, 'requestAnimationFrame').mockImplementation((callback) => frames.push(callback));
    return async () => {
      await act(async () => frames.splice(0).forEach((f) => f(performance.now())));
      await act(async () => new Promise((r) => setTimeout(r, 0)));
    };
  };

  it.each([
    ['a move', () => events.moveAppointment(id(1), `${DAY}T14:00:00`, TECH, later), { StartDatetime: `${DAY}T14:00:00`, EndDatetime: `${DAY}T15:00:00` }],
    ['a resize', () => events.resizeAppointment(id(1), `${DAY}T09:00:00`, `${DAY}T11:30:00`, later), { EndDatetime: `${DAY}T11:30:00`, Duration: '02:30:00' }],
  ])('writes %s the calendar has drawn in a frame of its own, then builds and shows the range in two more', async (_case, gesture, written) => {
    const frame = handFrames();
    await mountEvents();
    let accepted = false;
    await act(async () => {
      accepted = gesture();
    });
    expect(accepted).toBe(true);
    // Refusals are still answered at once; the write waits for the frame that shows the drop,
    // and for the next one, which draws nothing.
    expect(appointments().isItemModified(id(1))).toBe(false);
    await act(async () => new Promise((r) => setTimeout(r, 20)));
    const unchanged = { StartDatetime: `${DAY}T09:00:00`, EndDatetime: `${DAY}T10:00:00` };
    expect(appointments().getById(id(1))).toMatchObject(unchanged);
    await frame();
    expect(appointments().getById(id(1))).toMatchObject(unchanged);
    const shown = () => events.events.find((e) => e.appointmentId === id(1));
    const before = shown();
    await frame();
    expect(appointments().getById(id(1))).toMatchObject(written);
    expect(later.onError).not.toHaveBeenCalled();
    // The page's events are built again two frames later, in a frame of their own (the page
    // renders nothing then), and shown at the frame after, without being built once more.
    const builds = spyBuilds();
    await frame();
    expect(builds.count()).toBe(0);
    await frame();
    expect(builds.count()).toBe(1);
    expect(shown()).toBe(before);
    await frame();
    expect(shown()).toMatchObject({ start: written.StartDatetime ?? before!.start, end: written.EndDatetime });
    expect(builds.count()).toBe(1);
  });

  it('builds again for the render a change made after the build of its own frame', async () => {
    const frame = handFrames();
    await mountEvents();
    await act(async () => {
      expect(events.moveAppointment(id(1), `${DAY}T14:00:00`, TECH, later)).toBe(true);
    });
    for (let i = 0; i < 4; ++i) await frame();
    // Another user's change arrives after the range was built, before the render that shows it.
    const builds = spyBuilds();
    await act(async () => appointments().updateItemLocally(id(1), { TechnicianId: null }));
    expect(builds.count()).toBe(0);
    await frame();
    expect(events.events.find((e) => e.appointmentId === id(1))).toMatchObject({ start: `${DAY}T14:00:00`, resourceId: '__unassigned__' });
    expect(builds.count()).toBe(1);
  });

  it("builds nothing for a save's start and answer, which change no record", async () => {
    // A save answered when the test says so, the answer written into the store as the save does.
    vi.spyOn(appointments(), 'hasValidationErrors').mockReturnValue(false);
    let answer = () => {};
    vi.spyOn(appointments(), 'save').mockImplementation(
      (saved) =>
        new Promise((resolve) => {
          answer = () => {
            appointments().markPersisted([saved]);
            resolve({ ok: true } as never);
          };
        }),
    );
    await mountEvents();
    // The support technicians' load of the mount, answered.
    await until(() => ctx.server.requestsTo('interventionsupporttechnician/fetch').length > 0);
    await act(async () => new Promise((r) => setTimeout(r, 50)));
    const builds = spyBuilds();
    await act(async () => {
      expect(events.moveAppointment(id(1), `${DAY}T14:00:00`, TECH)).toBe(true);
    });
    expect(builds.count()).toBe(1);
    expect(events.events.find((e) => e.appointmentId === id(1))).toMatchObject({ start: `${DAY}T14:00:00`, end: `${DAY}T15:00:00` });
    expect(events.autoSavingIds.has(id(1))).toBe(true);
    await act(async () => answer());
    await act(async () => new Promise((r) => setTimeout(r, 20)));
    expect(appointments().isItemModified(id(1))).toBe(false);
    expect(events.autoSavingIds.has(id(1))).toBe(false);
    expect(builds.count()).toBe(1);
    // A change of the record itself is built again.
    await act(async () => appointments().updateItemLocally(id(1), { TechnicianId: null }));
    expect(builds.count()).toBe(2);
    expect(events.events.find((e) => e.appointmentId === id(1))).toMatchObject({ resourceId: '__unassigned__' });
  });

  it.each([
    ['answered while the write is held', true],
    ['answered after the hold', false],
  ])("wakes no render of the page with a gesture's write until the page shows its build; a save %s is marked as the store has it", async (_case, answeredInHold) => {
    const frame = handFrames();
    vi.spyOn(appointments(), 'hasValidationErrors').mockReturnValue(false);
    let answer = () => {};
    vi.spyOn(appointments(), 'save').mockImplementation(
      () =>
        new Promise((resolve) => {
          answer = () => resolve({ ok: true } as never);
        }),
    );
    // The page's readers of the appointments, held with the hook's write as the page holds them.
    let renders = 0;
    let selection: ReturnType<typeof usePlanningSelection>;
    await mount(() => {
      renders += 1;
      const hold = useRef(false);
      events = usePlanningEvents({ viewMode: 'resourceDay', currentDate: DAY, selectedTechnicianIds: NONE, selectedTechnicianGroupIds: NONE, selectedGeographicalAreaIds: NONE, selectedAgencyIds: NONE, slotDuration: '00:30:00', relatedVersion: 0, hold });
      selection = usePlanningSelection(hold);
      useHeldStoreVersion(appointments(), hold);
      return null;
    });
    await act(async () => selection.select(id(1)));
    await act(async () => {
      expect(events.moveAppointment(id(1), `${DAY}T14:00:00`, TECH, later)).toBe(true);
    });
    await frame();
    const before = renders;
    await frame();
    expect(appointments().isItemModified(id(1))).toBe(true);
    expect(appointments().save).toHaveBeenCalledTimes(1);
    if (answeredInHold) await act(async () => answer());
    await frame();
    await frame();
    expect(renders).toBe(before);
    expect(selection!.selectedAppointment).toMatchObject({ StartDatetime: `${DAY}T09:00:00` });
    await frame();
    expect(renders).toBeGreaterThan(before);
    expect(events.events.find((e) => e.appointmentId === id(1))).toMatchObject({ start: `${DAY}T14:00:00` });
    expect(selection!.selectedAppointment).toMatchObject({ StartDatetime: `${DAY}T14:00:00` });
    expect(events.afterGesture).toBe(true);
    expect(events.autoSavingIds.has(id(1))).toBe(!answeredInHold);
    if (!answeredInHold) {
      await act(async () => answer());
      await act(async () => new Promise((r) => setTimeout(r, 0)));
      expect(events.autoSavingIds.has(id(1))).toBe(false);
    }
  });

  it('hands a write that fails after the frame to its caller', async () => {
    await mountEvents();
    vi.spyOn(appointments(), 'updateItemLocally').mockImplementation(() => {
      throw new Error('store broken');
    });
    await act(async () => {
      expect(events.moveAppointment(id(1), `${DAY}T14:00:00`, TECH, later)).toBe(true);
    });
    await until(() => later.onError.mock.calls.length > 0);
    expect(String(later.onError.mock.calls[0]![0])).toMatch(/store broken/);
  });

  it('refuses a resize of a validated appointment without a word', async () => {
    const warning = vi.spyOn(notify, 'warning').mockImplementation(() => undefined as never);
    await mountEvents();
    expect(events.resizeAppointment(id(2), `${DAY}T11:00:00`, `${DAY}T13:00:00`)).toBe(false);
    expect(events.resizeAppointment(id(1), `${DAY}T09:00:00`, `${DAY}T11:30:00`)).toBe(true);
    expect(appointments().getById(id(1))).toMatchObject({ EndDatetime: `${DAY}T11:30:00`, Duration: '02:30:00' });
    expect(warning).not.toHaveBeenCalled();
  });
});

describe('usePlanningSelection', () => {
  let selection: ReturnType<typeof usePlanningSelection>;
  beforeEach(() =>
    mount(() => {
      selection = usePlanningSelection();
      return null;
    }),
  );

  it('marks the selected appointment for deletion, and refuses a validated one with its reason', async () => {
    const warning = vi.spyOn(notify, 'warning').mockImplementation(() => undefined as never);
    await act(async () => selection.select(id(2)));
    await act(async () => selection.deleteSelected());
    expect(appointments().isItemDeleted(id(2))).toBe(false);
    expect(warning).toHaveBeenCalledTimes(1);
    await act(async () => selection.select(id(1)));
    await act(async () => selection.deleteSelected());
    expect(appointments().isItemDeleted(id(1))).toBe(true);
    expect(selection.isSelectedDeleted).toBe(true);
  });

  it('enters move mode only with a selection; deselecting ends it', async () => {
    await act(async () => selection.enterMoveMode());
    expect(selection.isMoveMode).toBe(false);
    await act(async () => selection.select(id(1)));
    await act(async () => selection.enterMoveMode());
    expect(selection.isMoveMode).toBe(true);
    await act(async () => selection.deselect());
    expect([selection.isMoveMode, selection.selectedAppointmentId]).toEqual([false, null]);
  });
});

describe('useRelatedRecordsRefresh', () => {
  const OLD_TECH = id(91);
  const TYPE = id(80);
  const SITE_CLIENT = id(70);
  const CLIENT = id(60);
  const COMPANY = id(50);
  const KEYS = ['TechnicianId', 'InterventionTypeId', 'SiteClientId'];
  const APPOINTMENT_IDS = [id(4)];

  it("fetches the technician, intervention type and client an appointment names that the session does not hold, then tells the page", async () => {
    // An appointment that came into the cache without its relations (from a sheet or a list),
    // its technician out of service (the planning loads only those in service).
    appointments().addItemsToCache([
      { Id: id(4), AppointmentNumber: 'RDV4', StartDatetime: `${DAY}T14:00:00`, Duration: '01:00:00', TechnicianId: OLD_TECH, InterventionTypeId: TYPE, SiteClientId: SITE_CLIENT },
    ]);
    ctx.server.table('technician', [{ Id: OLD_TECH, Name: 'Bernard', Obsolete: true }]);
    ctx.server.table('interventionType', [{ Id: TYPE, Label: 'Entretien annuel', Color: 0x3366cc }]);
    ctx.server.table('siteClient', [{ Id: SITE_CLIENT, ClientId: CLIENT }]);
    ctx.server.table('client', [{ Id: CLIENT, LegalEntityId: COMPANY }]);
    ctx.server.table('legalEntity', [{ Id: COMPANY, Name: 'Boulangerie Roux' }]);
    const catalog = loadPlanningFieldCatalog();
    expect(planningCore.fieldValues(APPOINTMENT_IDS, KEYS)[id(4)]!.filter((t) => t !== '')).toEqual([]);
    let changes = 0;
    const onChange = () => (changes += 1);
    await mount(() => {
      useRelatedRecordsRefresh(APPOINTMENT_IDS, KEYS, catalog, onChange);
      return null;
    });
    await until(() => getStoreByName('legalEntity')!.getById(COMPANY) !== undefined && changes > 0);
    const texts = planningCore.fieldValues(APPOINTMENT_IDS, KEYS)[id(4)]!;
    expect(texts.join(' | ')).toContain('Bernard');
    expect(texts.join(' | ')).toContain('Entretien annuel');
    expect(texts.join(' | ')).toContain('Boulangerie Roux');
    // Each missing record was asked for once, by its Id.
    await act(async () => new Promise((r) => setTimeout(r, 100)));
    for (const entity of ['technician', 'interventionType', 'siteClient', 'client', 'legalEntity'])
      expect(ctx.server.requestsTo(`${entity.toLowerCase()}/fetch`).length, entity).toBe(1);
  });

  it('asks for nothing when the records named are held', async () => {
    getStoreByName('interventionType')!.addItemsToCache([{ Id: TYPE, Label: 'Entretien annuel' }]);
    appointments().addItemsToCache([{ Id: id(4), StartDatetime: `${DAY}T14:00:00`, TechnicianId: TECH, InterventionTypeId: TYPE }]);
    let changes = 0;
    await mount(() => {
      useRelatedRecordsRefresh(APPOINTMENT_IDS, KEYS, loadPlanningFieldCatalog(), () => (changes += 1));
      return null;
    });
    await act(async () => new Promise((r) => setTimeout(r, 100)));
    expect(ctx.server.requests.filter((r) => r.path.endsWith('/fetch'))).toEqual([]);
    expect(changes).toBe(0);
  });
});
