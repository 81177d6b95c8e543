// The keyboard logic of `DropdownList` as a pure reducer, so it can be checked without a
// screen: the highlight, an Enter that waits for results, and the initial highlight asked
// for when the options arrive.
import type { DropdownOption } from './DropdownOption';

export interface DropdownKeyState {
  /** Index of the highlighted option, or null. */
  highlight: number | null;
  /** Enter was pressed while results were on their way: choose when they arrive. */
  pendingEnter: boolean;
  /** Highlight the first or last selectable option once options arrive. */
  pendingInitial: 'first' | 'last' | null;
}

export interface DropdownKeyContext {
  options: readonly DropdownOption[];
  multiSelect: boolean;
  canSelect: boolean;
  /** Results for the current search are on their way, or the list is loading. */
  waiting: boolean;
}

export type DropdownKeyEvent =
  | { type: 'down' }
  | { type: 'up' }
  | { type: 'enter' }
  | { type: 'escape' }
  | { type: 'point'; index: number }
  | { type: 'typed' }
  /** The options list was replaced. */
  | { type: 'options' }
  /** Results stopped being pending or loading. */
  | { type: 'settled' };

export type DropdownEffect =
  | { type: 'choose'; index: number }
  | { type: 'toggle'; index: number }
  | { type: 'confirm' }
  | { type: 'close' }
  | null;

/** An option can be chosen: not disabled, and its value is neither missing nor the empty text. */
export function isSelectable(option: DropdownOption | undefined): boolean {
  return option !== undefined && !option.disabled && option.value !== '' && option.value !== null && option.value !== undefined;
}

function firstSelectable(options: readonly DropdownOption[], fromEnd = false): number | null {
  if (fromEnd) {
    for (let i = options.length - 1; i >= 0; i--) if (isSelectable(options[i])) return i;
  } else {
    for (let i = 0; i < options.length; i++) if (isSelectable(options[i])) return i;
  }
  return null;
}

function step(options: readonly DropdownOption[], from: number | null, direction: 1 | -1): number | null {
  const n = options.length;
  if (n === 0) return null;
  let i = from === null ? (direction === 1 ? -1 : n) : from;
  for (let k = 0; k < n; k++) {
    i = (i + direction + n) % n;
    if (!options[i]!.disabled) return i;
  }
  return null;
}

export const INITIAL_DROPDOWN_KEYS: DropdownKeyState = { highlight: null, pendingEnter: false, pendingInitial: null };

/** The next state and what the list must do (choose an option, confirm, close). */
export function reduceDropdownKeys(
  state: DropdownKeyState,
  event: DropdownKeyEvent,
  ctx: DropdownKeyContext,
): { state: DropdownKeyState; effect: DropdownEffect } {
  const { options } = ctx;
  switch (event.type) {
    case 'down':
    case 'up':
      return { state: { ...state, highlight: step(options, state.highlight, event.type === 'down' ? 1 : -1) }, effect: null };
    case 'point':
      return { state: { ...state, highlight: event.index }, effect: null };
    case 'escape':
      return { state: { ...state, pendingEnter: false }, effect: { type: 'close' } };
    case 'typed':
      return { state: { ...state, pendingEnter: false, pendingInitial: null }, effect: null };
    case 'enter': {
      // With check boxes, Enter ticks or unticks the highlighted option (so the keyboard alone
      // can choose), and confirms when none is highlighted.
      if (ctx.multiSelect) {
        const option = state.highlight === null ? undefined : options[state.highlight];
        if (option) return { state, effect: option.disabled ? null : { type: 'toggle', index: state.highlight! } };
        return { state, effect: { type: 'confirm' } };
      }
      if (!ctx.canSelect) return { state, effect: null };
      if (state.highlight !== null) {
        const option = options[state.highlight];
        return { state, effect: option && !option.disabled ? { type: 'choose', index: state.highlight } : null };
      }
      if (ctx.waiting) return { state: { ...state, pendingEnter: true }, effect: null };
      const first = firstSelectable(options);
      return { state, effect: first === null ? null : { type: 'choose', index: first } };
    }
    case 'options': {
      let next: DropdownKeyState = { ...state, highlight: null };
      if (state.pendingInitial && options.length > 0) {
        next = { ...next, highlight: firstSelectable(options, state.pendingInitial === 'last'), pendingInitial: null };
      }
      return settle(next, ctx);
    }
    case 'settled':
      return settle(state, ctx);
  }
}

function settle(state: DropdownKeyState, ctx: DropdownKeyContext): { state: DropdownKeyState; effect: DropdownEffect } {
  if (!state.pendingEnter || ctx.waiting) return { state, effect: null };
  const first = firstSelectable(ctx.options);
  return { state: { ...state, pendingEnter: false }, effect: first === null ? null : { type: 'choose', index: first } };
}
