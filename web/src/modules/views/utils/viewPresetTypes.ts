// The shapes of stored views and presets as the core reads and writes them.
export type { PresetKind, PresetUpdate, ViewColumn, ViewPreset, ViewState } from '../../../core/types/lines';
