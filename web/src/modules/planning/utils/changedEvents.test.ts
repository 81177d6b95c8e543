// The range made again from the last build and the changed appointments' events, over the
// WebAssembly core: after each change the page's result must be the whole build's, text for text.
import { describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { buildRange } from './changedEvents';
import { planningCore, type PlanningEventsQuery } from './planningCore';

useNodeCore(['appointment', 'technician', 'interventionSupportTechnician']);
const DAY = '2026-02-02';
const appointments = () => getStoreByName('appointment')!;
const query = (over: Partial<PlanningEventsQuery> = {}): PlanningEventsQuery => ({
  viewMode: 'resourceDay',
  currentDate: DAY,
  technicianIds: [],
  technicianGroupIds: [],
  areaIds: [],
  agencyIds: [],
  slotDuration: '00:30:00',
  ...over,
});
const at = (day: string, hour: number) => `${day}T${String(hour).padStart(2, '0')}:00:00`;
const appointment = (n: number, day: string, hour: number, technician: string | null, hours = 1) => ({
  Id: `a${n}`,
  AppointmentNumber: `RDV${n}`,
  StartDatetime: at(day, hour),
  EndDatetime: at(day, hour + hours),
  Duration: `0${hours}:00:00`,
  TechnicianId: technician,
});

function seed() {
  getStoreByName('technician')!.addItemsToCache(['t1', 't2', 't3'].map((id, i) => ({ Id: id, Name: `Tech ${i}`, DisplayOrder: i + 1 })));
  appointments().addItemsToCache([
    appointment(1, DAY, 9, 't1'),
    { ...appointment(2, '2026-02-01', 10, 't2'), EndDatetime: '2026-02-03T11:00:00' },
    appointment(3, DAY, 8, null),
    appointment(4, '2026-02-04', 8, 't1'),
    appointment(5, DAY, 14, 't3', 2),
  ]);
  getStoreByName('interventionSupportTechnician')!.addItemsToCache([{ Id: 's1', AppointmentId: 'a1', TechnicianId: 't2' }]);
}

describe('the range built from the changed appointments', () => {
  const cases: [string, () => void, Partial<PlanningEventsQuery>?][] = [
    ['same day, another hour', () => appointments().updateItemLocally('a1', { StartDatetime: at(DAY, 13), EndDatetime: at(DAY, 14) })],
    ['another technician', () => appointments().updateItemLocally('a5', { TechnicianId: 't1' })],
    ['onto the unassigned column', () => appointments().updateItemLocally('a1', { TechnicianId: null })],
    ['another day: leaves the range', () => appointments().updateItemLocally('a5', { StartDatetime: at('2026-02-03', 14), EndDatetime: at('2026-02-03', 16) })],
    ['from another day: enters it among the others', () => appointments().updateItemLocally('a4', { StartDatetime: at(DAY, 7), EndDatetime: at(DAY, 8) })],
    ['a multi-day appointment at another hour', () => appointments().updateItemLocally('a2', { StartDatetime: '2026-02-01T15:00:00', EndDatetime: '2026-02-03T16:00:00' })],
    ['two at once', () => appointments().updateItemsLocally([{ id: 'a1', updates: { TechnicianId: 't3' } }, { id: 'a3', updates: { TechnicianId: 't2' } }])],
    ['changed on the hub', () => appointments().applyServerChanges({ a3: [{ field: 'TechnicianId', value: 't1' }] })],
    ['deleted on the hub', () => appointments().deleteFromWebSocket(['a1'])],
    ['created on the hub', () => appointments().addFromWebSocket([appointment(6, DAY, 16, 't2')])],
    ['filtered: moved onto the technician shown', () => appointments().updateItemLocally('a1', { TechnicianId: 't3' }), { technicianIds: ['t3'] }],
    ['two weeks: moved to another day', () => appointments().updateItemLocally('a4', { StartDatetime: at('2026-02-06', 9), EndDatetime: at('2026-02-06', 10) }), { viewMode: 'technicianTwoWeek', technicianIds: ['t1'] }],
  ];
  it.each(cases)('%s', (_name, change, over) => {
    seed();
    const q = query(over);
    const before = buildRange(appointments(), q, 'others', 0, null);
    const records = new Map(appointments().mirror.items);
    change();
    const whole = vi.spyOn(planningCore, 'resourcesAndEvents');
    const after = buildRange(appointments(), q, 'others', 0, before);
    expect(whole).not.toHaveBeenCalled();
    whole.mockRestore();
    expect(JSON.stringify(after.built)).not.toBe(JSON.stringify(before.built));
    expect(JSON.stringify(after.built)).toBe(JSON.stringify(planningCore.resourcesAndEvents(q)));
    // The events of the appointments left alone are the last build's objects.
    const alone = after.built.events.filter((e) => records.get(e.appointmentId) === appointments().getById(e.appointmentId));
    expect(alone.length).toBeGreaterThan(0);
    for (const e of alone) expect(before.built.events).toContain(e);
  });

  it('builds whole again when another store it reads or the query changed', () => {
    seed();
    const before = buildRange(appointments(), query(), 'others', 0, null);
    const whole = vi.spyOn(planningCore, 'resourcesAndEvents');
    getStoreByName('interventionSupportTechnician')!.addItemsToCache([{ Id: 's2', AppointmentId: 'a5', TechnicianId: 't1' }]);
    const other = buildRange(appointments(), query(), 'others moved', 0, before);
    expect(JSON.stringify(other.built)).toBe(JSON.stringify(planningCore.resourcesAndEvents(query())));
    buildRange(appointments(), query({ currentDate: '2026-02-03' }), 'others moved', 0, other);
    buildRange(appointments(), query(), 'others moved', 1, other);
    expect(whole).toHaveBeenCalledTimes(4);
  });
});
