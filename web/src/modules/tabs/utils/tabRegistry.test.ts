import { beforeAll, describe, expect, it } from 'vitest';
import { loadNodeCore } from '../../../../tools/nodeCore.ts';
import { attachCore } from '../../../core/callCore';
import { entityTabTargets } from './entityTabTargets';
import { sheetTabId } from '../../../kit/sheet/sheetTabId';
import { TAB_ID_PATTERN } from './TAB_ID_PATTERN';
import { reconstructTabProps, resolveTabComponent } from './tabRegistry';
import { registerTabScreen } from './tabScreens';

// The entity targets are the core's list keys.
beforeAll(async () => {
  attachCore(await loadNodeCore());
});

describe('tab resolution', () => {
  it('holds the fifty entity targets, three of them without a sheet', () => {
    expect(entityTabTargets.all()).toHaveLength(50);
    expect(entityTabTargets.all().filter((t) => t.sheet === null).map((t) => t.endpoint)).toEqual(['anomaly', 'accountingEntry', 'siteClient']);
  });

  it.each([
    ['anomalys', true],
    ['agencys', true],
    ['technicianUnavailabilitys', true],
    ['deliveryNotes', true],
    ['navigation-board', true],
    ['planning', true],
    ['plannings', true],
    ['theme-builder', true],
    ['deliveryNote-12', true],
    ['deliverynote-12', true],
    ['client-018f2f6e-aaaa-7bbb-8ccc-0123456789ab', true],
    ['anomaly-7', false],
    ['ClientS', false],
    ['clientss', false],
    ['agencies', false],
    ['theme-', false],
    ['constructor', false],
    ['toString', false],
    ['', false],
  ])('%s resolves: %s', (id, resolves) => {
    expect(resolveTabComponent(id) !== null).toBe(resolves);
  });

  it('resolves a screen not built yet to a panel that says so, and a registered one to itself', () => {
    const missing = resolveTabComponent('client-1')!;
    expect(missing.component.name).toBe('NotAvailable');
    expect(resolveTabComponent('CLIENT-2')!.component).toBe(missing.component);
    const ClientSheet = () => null;
    registerTabScreen('ClientSheet', ClientSheet);
    expect(resolveTabComponent('client-1')!.component).toBe(ClientSheet);
  });

  it.each([
    ['navigation-board', { navigationBoardTabId: 'navigation-board' }],
    ['live-preview', undefined],
    ['anomaly-7', { entityId: '7' }],
    ['siteclient-a-b-c', { entityId: 'a-b-c' }],
    ['clients', undefined],
    ['theme-builder', undefined],
  ])('props of %s', (id, props) => {
    expect(reconstructTabProps(id)).toEqual(props);
  });

  it('builds sheet ids that split back at the first hyphen', () => {
    const uuid = '018f2f6e-aaaa-7bbb-8ccc-0123456789ab';
    const id = sheetTabId('siteClient', uuid);
    expect(id).toBe(`siteclient-${uuid}`);
    expect(TAB_ID_PATTERN.exec(id)?.slice(1)).toEqual(['siteclient', uuid]);
    expect(TAB_ID_PATTERN.exec('client-')).toBeNull();
  });
});
