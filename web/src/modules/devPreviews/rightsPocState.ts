// The rights preview's settings: per user group, the level of each target (a field
// "Client.<name>" or a column "col:<key>"), a group's default for the targets it did not set.
// Kept in memory only, while the preview's tab is open.
import { AccessLevel } from '../../kit/form/AccessLevel';
import { POC_ROLE_DEFAULT_LEVELS } from '../documentation/utils/POC_ROLE_DEFAULT_LEVELS';

export type Level = (typeof AccessLevel)[keyof typeof AccessLevel];

export const POC_ROLES = [
  { id: 'technicien', label: 'Technicien' },
  { id: 'commercial', label: 'Commercial' },
  { id: 'admin', label: 'Administrateur' },
] as const;

export const RIGHT_LEVEL_STYLES: Readonly<Record<Level, { label: string; chip: string; dash: string; veil: string; dashClass: string }>> = {
  [AccessLevel.None]: { label: 'Caché', chip: 'bg-error text-error-content', dash: 'var(--color-error)', veil: 'bg-error/25', dashClass: 'rights-dash--hidden' },
  [AccessLevel.ReadOnly]: { label: 'Lecture', chip: 'bg-warning text-warning-content', dash: 'var(--color-warning)', veil: 'bg-warning/20', dashClass: 'rights-dash--read' },
  [AccessLevel.Modify]: { label: 'Modif', chip: 'bg-success text-success-content', dash: 'var(--color-success)', veil: 'bg-success/15', dashClass: 'rights-dash--write' },
};

export interface RightsState {
  preview: boolean;
  activeGroupId: string;
  levels: Readonly<Record<string, Readonly<Record<string, Level>>>>;
}

export function initialRightsState(): RightsState {
  return {
    preview: false,
    activeGroupId: POC_ROLES[0].id,
    levels: {
      technicien: { 'Client.Balance': AccessLevel.None, 'Client.ClientTurnover': AccessLevel.None, 'Client.AmountInclTax': AccessLevel.None, 'Client.Reference': AccessLevel.ReadOnly },
      commercial: { 'Client.Balance': AccessLevel.ReadOnly },
      admin: {},
    },
  };
}

export function levelOf(state: RightsState, key: string, group = state.activeGroupId): Level {
  return state.levels[group]?.[key] ?? ((POC_ROLE_DEFAULT_LEVELS[group] ?? AccessLevel.Modify) as Level);
}

/** None → ReadOnly → Modify → None. */
export function nextLevel(level: Level): Level {
  return level === AccessLevel.None ? AccessLevel.ReadOnly : level === AccessLevel.ReadOnly ? AccessLevel.Modify : AccessLevel.None;
}

export function withLevel(state: RightsState, key: string, level: Level): RightsState {
  const group = state.activeGroupId;
  return { ...state, levels: { ...state.levels, [group]: { ...state.levels[group], [key]: level } } };
}

export const cycled = (state: RightsState, key: string) => withLevel(state, key, nextLevel(levelOf(state, key)));
export const configuredCount = (state: RightsState) => Object.keys(state.levels[state.activeGroupId] ?? {}).length;
/** Every group back to its initial levels; the group and the preview switch stay. */
export const resetLevels = (state: RightsState): RightsState => ({ ...state, levels: initialRightsState().levels });

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

/** A target's box clipped to its scrolling area; null when nothing or too little shows (under 8 px high or 16 px wide). */
export function visibleBox(target: Box, clip: Box): Box | null {
  if (target.width <= 0 || target.height <= 0) return null;
  const top = Math.max(target.top, clip.top);
  const left = Math.max(target.left, clip.left);
  const bottom = Math.min(target.top + target.height, clip.top + clip.height);
  const right = Math.min(target.left + target.width, clip.left + clip.width);
  if (bottom - top < 8 || right - left < 16) return null;
  return { top, left, width: right - left, height: bottom - top };
}
