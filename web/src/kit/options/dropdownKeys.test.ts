import { describe, expect, it } from 'vitest';
import type { DropdownOption } from './DropdownOption';
import { type DropdownKeyEvent, INITIAL_DROPDOWN_KEYS, reduceDropdownKeys } from './dropdownKeys';

const opts = (...specs: (string | [string, boolean])[]): DropdownOption[] =>
  specs.map((s) => (typeof s === 'string' ? { value: s, label: s || '(vide)' } : { value: s[0], label: s[0], disabled: s[1] }));

/** Plays events from the initial state; answers the final highlight and the options chosen. */
function play(options: DropdownOption[], events: DropdownKeyEvent['type'][], { waiting = false, initial = null as 'first' | 'last' | null } = {}) {
  let state = { ...INITIAL_DROPDOWN_KEYS, pendingInitial: initial };
  const chosen: unknown[] = [];
  for (const type of events) {
    const { state: next, effect } = reduceDropdownKeys(state, { type } as DropdownKeyEvent, {
      options,
      multiSelect: false,
      canSelect: true,
      waiting,
    });
    state = next;
    if (effect?.type === 'choose') chosen.push(options[effect.index]!.value);
  }
  return { highlight: state.highlight, chosen, pendingEnter: state.pendingEnter };
}

describe('the option list keys', () => {
  it.each([
    ['down from nothing takes the first enabled', opts(['a', true], 'b', 'c'), ['down'], 1, []],
    ['up from nothing takes the last enabled', opts('a', 'b', ['c', true]), ['up'], 1, []],
    ['down wraps around', opts('a', 'b'), ['down', 'down', 'down'], 0, []],
    ['disabled options are skipped', opts('a', ['b', true], 'c'), ['down', 'down'], 2, []],
    ['all disabled: no highlight, Enter chooses nothing', opts(['a', true], ['b', true]), ['down', 'up', 'enter'], null, []],
    ['Enter chooses the highlighted option', opts('a', 'b'), ['down', 'down', 'enter'], 1, ['b']],
    ['Enter without highlight chooses the first selectable', opts('', 'b'), ['enter'], null, ['b']],
    ['an empty-value option is reached by the keys and chosen when highlighted', opts('', 'b'), ['down', 'enter'], 0, ['']],
    ['a new options list clears the highlight', opts('a', 'b'), ['down', 'options'], null, []],
  ] as const)('%s', (_name, options, events, highlight, chosen) => {
    const result = play([...options], [...events]);
    expect(result.highlight).toBe(highlight);
    expect(result.chosen).toEqual(chosen);
  });

  it('an Enter while results are pending chooses the first selectable option of the new results', () => {
    const old = opts('ancien');
    let { state, effect } = reduceDropdownKeys(INITIAL_DROPDOWN_KEYS, { type: 'enter' }, { options: old, multiSelect: false, canSelect: true, waiting: true });
    expect(effect).toBeNull();
    expect(state.pendingEnter).toBe(true);
    const fresh = opts(['x', true], 'nouveau');
    // The new options arrive while the search is still settling: nothing yet.
    ({ state, effect } = reduceDropdownKeys(state, { type: 'options' }, { options: fresh, multiSelect: false, canSelect: true, waiting: true }));
    expect(effect).toBeNull();
    ({ state, effect } = reduceDropdownKeys(state, { type: 'settled' }, { options: fresh, multiSelect: false, canSelect: true, waiting: false }));
    expect(effect).toEqual({ type: 'choose', index: 1 });
    expect(state.pendingEnter).toBe(false);
  });

  it('typing cancels a pending Enter and a pending initial highlight', () => {
    const { state } = reduceDropdownKeys({ highlight: null, pendingEnter: true, pendingInitial: 'first' }, { type: 'typed' }, { options: [], multiSelect: false, canSelect: true, waiting: true });
    expect(state).toEqual({ highlight: null, pendingEnter: false, pendingInitial: null });
  });

  it.each([
    ['first', 1],
    ['last', 2],
  ] as const)('an initial highlight "%s" is served once when options arrive', (initial, expected) => {
    const options = opts(['a', true], 'b', 'c', ['d', true]);
    expect(play(options, ['options'], { initial }).highlight).toBe(expected);
    expect(play(options, ['options', 'options'], { initial }).highlight).toBeNull();
  });

  it('Enter confirms in multi-select mode, or ticks the highlighted option; Escape closes and drops a pending Enter', () => {
    const ctx = { options: opts('a', ['b', true]), multiSelect: true, canSelect: false, waiting: false };
    expect(reduceDropdownKeys(INITIAL_DROPDOWN_KEYS, { type: 'enter' }, ctx).effect).toEqual({ type: 'confirm' });
    expect(reduceDropdownKeys({ ...INITIAL_DROPDOWN_KEYS, highlight: 0 }, { type: 'enter' }, ctx).effect).toEqual({ type: 'toggle', index: 0 });
    expect(reduceDropdownKeys({ ...INITIAL_DROPDOWN_KEYS, highlight: 1 }, { type: 'enter' }, ctx).effect).toBeNull();
    const escaped = reduceDropdownKeys({ ...INITIAL_DROPDOWN_KEYS, pendingEnter: true }, { type: 'escape' }, ctx);
    expect(escaped).toEqual({ state: { ...INITIAL_DROPDOWN_KEYS, pendingEnter: false }, effect: { type: 'close' } });
  });
});
