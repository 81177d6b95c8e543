import { describe, expect, it } from 'vitest';
import { fieldLinesMemo, type FieldTexts, lineStoresOf } from './fieldLines';
import type { PlanningFieldCatalog } from './planningCore';

/** A core stand-in: each line is the record's name and the key, with the ids it was asked for. */
function fakeCore(records: Map<string, { name: string } | undefined>) {
  const asked: string[][] = [];
  const format = (ids: readonly string[], keys: readonly string[]): FieldTexts => {
    asked.push([...ids]);
    return Object.fromEntries(ids.map((id) => [id, keys.map((k) => (records.get(id) ? `${records.get(id)!.name}:${k}` : ''))]));
  };
  return { asked, format };
}

describe("the cards' field lines", () => {
  const keys = ['Subject', 'site.address.City'];

  it('asks again only for the appointments whose record changed, with the same answer as asking for all', () => {
    const records = new Map<string, { name: string } | undefined>([
      ['a', { name: 'A' }],
      ['b', { name: 'B' }],
      ['c', { name: 'C' }],
    ]);
    const core = fakeCore(records);
    const lines = fieldLinesMemo(core.format);
    const input = (ids: string[]) => ({ appointmentIds: ids, keys, recordOf: (id: string) => records.get(id), context: ['catalog', 'fr', 1] });

    expect(lines(input(['a', 'b', 'c']))).toEqual(core.format(['a', 'b', 'c'], keys));
    core.asked.length = 0;

    records.set('b', { name: 'B2' });
    const after = lines(input(['a', 'b', 'c']));
    expect(core.asked).toEqual([['b']]);
    expect(after).toEqual({ a: ['A:Subject', 'A:site.address.City'], b: ['B2:Subject', 'B2:site.address.City'], c: ['C:Subject', 'C:site.address.City'] });
    expect(Object.keys(after)).toEqual(['a', 'b', 'c']);

    // Nothing changed: the core is not asked.
    core.asked.length = 0;
    expect(lines(input(['a', 'b', 'c']))).toEqual(after);
    expect(core.asked).toEqual([]);

    // A new appointment of the range is asked alone; one that left the range is forgotten and
    // asked again when it comes back.
    records.set('d', { name: 'D' });
    expect(Object.keys(lines(input(['a', 'd'])))).toEqual(['a', 'd']);
    expect(core.asked).toEqual([['d']]);
    core.asked.length = 0;
    lines(input(['a', 'b', 'd']));
    expect(core.asked).toEqual([['b']]);
  });

  it.each([
    ['other keys', { keys: ['Subject'] }],
    ['another catalogue', { context: ['catalog 2', 'fr', 1] }],
    ['another language', { context: ['catalog', 'en', 1] }],
    ['a related store changed', { context: ['catalog', 'fr', 2] }],
  ])('asks for every appointment again after %s', (_, change) => {
    const records = new Map([
      ['a', { name: 'A' }],
      ['b', { name: 'B' }],
    ]);
    const core = fakeCore(records);
    const lines = fieldLinesMemo(core.format);
    const base = { appointmentIds: ['a', 'b'], keys, recordOf: (id: string) => records.get(id), context: ['catalog', 'fr', 1] };
    lines(base);
    core.asked.length = 0;
    lines({ ...base, ...change });
    expect(core.asked).toEqual([['a', 'b']]);
  });
});

describe('the stores whose changes format the lines again', () => {
  const catalog = {
    fields: [
      { key: 'Subject', label: 'Objet', type: 'text', editable: true },
      { key: 'InterventionTypeId', label: 'Type', type: 'relation', editable: true, relationStore: 'interventionType' },
      { key: 'OriginalAppointmentId', label: 'RDV d\'origine', type: 'relation', editable: false, relationStore: 'appointment' },
      { key: 'originalAppointment.StartDatetime', label: 'Début du RDV d\'origine', type: 'datetime', editable: false, relationStore: 'appointment', relationField: 'StartDatetime' },
      { key: 'site.address.City', label: 'Ville', type: 'text', editable: false },
    ],
    chains: {
      site: [{ fk: 'SiteId', store: 'site' }],
      'site.address': [{ fk: 'SiteId', store: 'site' }, { fk: 'AddressId', store: 'address' }],
      originalAppointment: [{ fk: 'OriginalAppointmentId', store: 'appointment' }],
    },
  } as PlanningFieldCatalog;

  it.each([
    ['its own fields and related records', ['Subject', 'InterventionTypeId', 'site.address.City'], false],
    ['none', [], false],
    ["the original appointment's label", ['Subject', 'OriginalAppointmentId'], true],
    ["a field of the original appointment", ['originalAppointment.StartDatetime'], true],
  ])('count the appointments only when a line reads another appointment: %s', (_case, keys, withAppointments) => {
    const stores = lineStoresOf(catalog, keys);
    expect(stores.includes('appointment')).toBe(withAppointments);
    expect(stores).toEqual(expect.arrayContaining(['site', 'address', 'interventionType', 'client', 'legalEntity', 'physicalEntity']));
  });
});
