// The rights preview's levels: group defaults, the cycle, the reset of every group, and which
// targets are too small to get a box.
import { describe, expect, it } from 'vitest';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { configuredCount, cycled, initialRightsState, levelOf, resetLevels, type RightsState, visibleBox, withLevel } from './rightsPocState';

const as = (state: RightsState, group: string): RightsState => ({ ...state, activeGroupId: group });

const CASES: [string, () => unknown, unknown][] = [
  ['Caché set for Technicien, seen as Commercial: Commercial\'s default', () => {
    const s = withLevel(as(initialRightsState(), 'technicien'), 'Client.Email', AccessLevel.None);
    return [levelOf(s, 'Client.Email'), levelOf(as(s, 'commercial'), 'Client.Email')];
  }, [AccessLevel.None, AccessLevel.Modify]],
  ['a group\'s own setting wins over its default', () => levelOf(as(initialRightsState(), 'commercial'), 'Client.Balance'), AccessLevel.ReadOnly],
  ['Technicien\'s default is read-only', () => levelOf(initialRightsState(), 'col:Label'), AccessLevel.ReadOnly],
  ['three clicks bring a target back to its level', () => {
    const start = initialRightsState();
    return [...['Client.Balance', 'Client.Email', 'col:Date']].map((k) => levelOf(cycled(cycled(cycled(start, k), k), k), k) === levelOf(start, k));
  }, [true, true, true]],
  ['the cycle: Caché, Lecture, Modif', () => {
    let s = initialRightsState();
    const seen = [];
    for (let i = 0; i < 3; i++) seen.push(levelOf((s = cycled(s, 'Client.Balance')), 'Client.Balance'));
    return seen;
  }, [AccessLevel.ReadOnly, AccessLevel.Modify, AccessLevel.None]],
  ['Reset restores every group, not only the active one', () => {
    let s = withLevel(as(initialRightsState(), 'admin'), 'Client.Email', AccessLevel.None);
    s = withLevel(as(s, 'technicien'), 'Client.Balance', AccessLevel.Modify);
    const r = resetLevels(s);
    return [r.levels, r.activeGroupId];
  }, [initialRightsState().levels, 'technicien']],
  ['configured targets of the active group', () => [configuredCount(initialRightsState()), configuredCount(as(initialRightsState(), 'admin'))], [4, 0]],
  ['a target clipped to its scrolling area', () => visibleBox({ top: 90, left: 10, width: 200, height: 30 }, { top: 100, left: 0, width: 500, height: 400 }), { top: 100, left: 10, width: 200, height: 20 }],
  ['under 8 px high once clipped: no box', () => visibleBox({ top: 95, left: 10, width: 200, height: 12 }, { top: 100, left: 0, width: 500, height: 400 }), null],
  ['under 16 px wide: no box', () => visibleBox({ top: 120, left: 10, width: 15, height: 30 }, { top: 100, left: 0, width: 500, height: 400 }), null],
  ['no size: no box', () => visibleBox({ top: 0, left: 0, width: 0, height: 0 }, { top: 0, left: 0, width: 500, height: 400 }), null],
  ['outside the area: no box', () => visibleBox({ top: 600, left: 10, width: 100, height: 30 }, { top: 100, left: 0, width: 500, height: 400 }), null],
];

describe('the rights preview', () => {
  it.each(CASES)('%s', (_, actual, expected) => {
    expect(actual()).toEqual(expected);
  });
});
