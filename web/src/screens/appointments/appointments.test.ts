// The appointment operations over the WebAssembly core and a fake business server: which
// appointments each grouped action sends, invoicing's not-available answer, the checks grid
// keeping unchanged cards, and the appointment a call without date gives.
import '../../kit/testing/withDom';
import { describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { assignToApp, invoiceAndArchive, selectFor, validateAppointments } from '../../modules/planning/utils/appointmentActions';
import { applyGridChanges, reuseEqualGrid, type CheckGrid } from './AppointmentChecksTab';
import * as coreOps from '../../modules/appointments/coreOps';

const ctx = useNodeCore(['appointment', 'call']);
initKitTexts();

const A = (id: string, values: Record<string, unknown>) => ({ Id: id, AppointmentNumber: id, ...values });
const appointments = () => getStoreByName('appointment')!;

describe('the appointments a grouped action keeps', () => {
  it.each([
    ['validate', [A('a1', { Validated: true, SiteClientId: 's' }), A('a2', { SiteClientId: null }), A('a3', { SiteClientId: 's' })], ['a3']],
    ['unvalidate', [A('a1', { Validated: true, SiteClientId: 's' }), A('a2', { Validated: true }), A('a3', { SiteClientId: 's' })], ['a1']],
    ['assignToApp', [A('a1', { Validated: true }), A('a2', { WorkOrderOnApp: true }), A('a3', {})], ['a3']],
    ['invoiceAndArchive', [A('a1', { Validated: true, Pending: true }), A('a2', { Validated: true })], ['a2']],
  ] as const)('%s', (action, records, kept) => {
    expect(selectFor(action, records).map((r) => r.Id)).toEqual(kept);
  });
});

describe('validating', () => {
  it('posts only the eligible ids and changes nothing locally', async () => {
    ctx.server.on((r) => (r.path === 'appointment/validate' ? { status: 200, body: { count: 1 } } : undefined));
    appointments().addItemsToCache([A('a1', { Validated: true, SiteClientId: 's' }), A('a2', {}), A('a3', { SiteClientId: 's' })]);
    await validateAppointments(['a1', 'a2', 'a3'].map((id) => appointments().getById(id)!));
    expect(ctx.server.requestsTo('appointment/validate').map((r) => r.body)).toEqual([{ appointmentIds: ['a3'] }]);
    expect(appointments().getById('a3')?.Validated ?? null).not.toBe(true);
  });

  it('sends nothing when no appointment qualifies', async () => {
    appointments().addItemsToCache([A('b1', { Validated: true, SiteClientId: 's' })]);
    await validateAppointments([appointments().getById('b1')!]);
    expect(ctx.server.requestsTo('appointment/validate')).toEqual([]);
  });
});

describe('sending to the mobile application', () => {
  it('marks every kept appointment, saves them one after the other and stops at a failed save, the rest marked, unsaved', async () => {
    let saves = 0;
    ctx.server.on((r) => {
      if (r.method !== 'PATCH' && r.method !== 'POST') return undefined;
      if (!/^appointment$/i.test(r.path)) return undefined;
      saves += 1;
      return saves === 2 ? { status: 500, body: { Message: 'Panne', ExceptionType: 'ServerError' } } : { status: 200, body: r.body };
    });
    // Records the validation lets through, created here: each save posts it.
    const make = (n: number, values: Record<string, unknown> = {}) =>
      appointments().createItemLocally({ AppointmentNumber: `E${n}`, InterventionTypeId: '0195a000-0000-7000-8000-0000000000a1', TimeSlotId: '0195a000-0000-7000-8000-0000000000b1', SiteClientId: '0195a000-0000-7000-8000-0000000000c1', AgencyId: '0195a000-0000-7000-8000-0000000000d1', ...values });
    const ids = [make(1), make(2), make(3, { Validated: true }), make(4)];
    await assignToApp(ids.map((id) => appointments().getById(id)!));
    const sent = ctx.server.requests.filter((r) => /^appointment$/i.test(r.path)).flatMap((r) => (r.body as { Id: string }[]).map((x) => x.Id));
    expect(sent).toEqual([ids[0], ids[1]]);
    expect(appointments().getById(ids[3]!)?.WorkOrderOnApp).toBe(true);
    expect(appointments().isItemCreated(ids[3]!)).toBe(true);
    expect(appointments().getById(ids[2]!)?.WorkOrderOnApp).toBe(false);
  });
});

describe('invoicing and archiving', () => {
  it('says it is not available with a validated appointment not pending, nothing with every validated one pending', () => {
    const info = vi.spyOn(notify, 'info').mockImplementation(() => undefined);
    invoiceAndArchive([A('d1', { Validated: true, Pending: true }), A('d3', { Validated: false })]);
    expect(info).not.toHaveBeenCalled();
    invoiceAndArchive([A('d2', { Validated: true, Pending: false })]);
    expect(info).toHaveBeenCalledTimes(1);
    expect(info.mock.calls[0]![0]).toContain('Facturer et archiver');
    info.mockRestore();
  });
});

describe('the checks grid', () => {
  const item = (label: string, value: string | null) => ({ definitionId: label, checkId: null, deviceId: 'D1', label, values: [], currentValue: value, isAlert: false, isObsolete: false });
  const grid = (a: string | null, b: string | null): CheckGrid => ({
    groups: [{ deviceId: 'D1', items: [item('Pression', a), item('Fuite', b)] }],
    deviceCategoryIds: ['CAT'],
    hasInterventionGroup: false,
  });

  it('keeps the previous grid when nothing changed, and the unchanged items when one answer changed', () => {
    const first = grid('2', null);
    expect(reuseEqualGrid(first, grid('2', null))).toBe(first);
    const second = reuseEqualGrid(first, grid('2', 'Oui'));
    expect(second).not.toBe(first);
    expect(second.groups[0]!.items[0]).toBe(first.groups[0]!.items[0]);
    expect(second.groups[0]!.items[1]).not.toBe(first.groups[0]!.items[1]);
  });

  it('after an answer takes from the core the one group that changed and keeps every other group object', () => {
    getStoreByName('appointment')!.addItemsToCache([{ Id: 'GA', InterventionTypeId: 'GT', SiteClientId: 'GSC', DeviceId: null }]);
    getStoreByName('siteClient')!.addItemsToCache([{ Id: 'GSC', SiteId: 'GS' }]);
    getStoreByName('device')!.addItemsToCache(['G1', 'G2', 'G3'].map((Id) => ({ Id, SiteId: 'GS', DeviceCategoryId: 'GC', Obsolete: false })));
    getStoreByName('interventionCheck')!.addItemsToCache([{ Id: 'GI', Label: 'Fuite', Position: 'a0', InterventionTypeId: 'GT', DeviceCategoryId: 'GC' }]);
    getStoreByName('check')!.addItemsToCache(['G1', 'G2', 'G3'].map((d) => ({ Id: `C${d}`, AppointmentId: 'GA', DeviceId: d, Label: 'Fuite', Value: 'Non', IsAlert: false, Order: 0 })));
    const first = coreOps.composeStoredAppointmentCheckGridChanges('GA', null);
    expect(first.full).toBe(true);
    const held = applyGridChanges(null, first, first.full ? first.valuesByDefinition : {});
    getStoreByName('check')!.updateItemLocally('CG2', { Value: 'Oui' });
    const answer = coreOps.composeStoredAppointmentCheckGridChanges('GA', first.version);
    expect([answer.full, answer.groups.map((g) => g.deviceId)]).toEqual([false, ['G2']]);
    const next = reuseEqualGrid(held, applyGridChanges(held, answer, {}));
    expect(next.groups.map((g, i) => g === held.groups[i])).toEqual([true, false, true]);
    expect(next.groups.map((g) => g.items[0]!.currentValue)).toEqual(['Non', 'Oui', 'Non']);
  });
});

describe('an appointment from a call', () => {
  it('a call without date gives an appointment without start, for its client at site, with its object as comment', async () => {
    const calls = getStoreByName('call')!;
    calls.addItemsToCache([{ Id: '0195a000-0000-7000-8000-00000000c001', SiteClientId: 'sc-1', CallDateTime: null, Object: 'Fuite chaudière', AgencyId: null }]);
    const before = new Set(appointments().getItems().map((a) => String(a.Id)));
    const { createAppointmentFromCall } = await import('./createAppointmentFromCall');
    await createAppointmentFromCall(calls.getById('0195a000-0000-7000-8000-00000000c001')!);
    const made = appointments().getItems().filter((a) => !before.has(String(a.Id)));
    expect(made).toHaveLength(1);
    expect(made[0]).toMatchObject({ SiteClientId: 'sc-1', AppointmentComment: 'Fuite chaudière' });
    expect(made[0]!.StartDatetime ?? null).toBe(null);
  });
});
