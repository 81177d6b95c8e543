import type { PresetListPanelProps } from '../components/PresetListPanel';
import type { PresetManager } from '../hooks/usePresetManager';

type Editor = Pick<PresetManager, 'presets' | 'selectedPresetId' | 'deletePreset' | 'undoDeletePreset' | 'renamePreset' | 'toggleFavorite'> & {
  selectPreset: (id: string) => void;
  createPreset: () => unknown;
};

/** The preset list's props that every tab takes from its dual-list presets. */
export function presetPanelProps(panel: Editor): Pick<
  PresetListPanelProps,
  'presets' | 'selectedPresetId' | 'onSelectPreset' | 'onCreatePreset' | 'onDeletePreset' | 'onUndoDeletePreset' | 'onRenamePreset' | 'onToggleFavorite'
> {
  return {
    presets: panel.presets,
    selectedPresetId: panel.selectedPresetId,
    onSelectPreset: panel.selectPreset,
    onCreatePreset: () => void panel.createPreset(),
    onDeletePreset: panel.deletePreset,
    onUndoDeletePreset: panel.undoDeletePreset,
    onRenamePreset: panel.renamePreset,
    onToggleFavorite: panel.toggleFavorite,
  };
}
