// The presets of a list on the left of the configuration modal: the create button, the
// details of the selected preset (name, the view's filter preset and display options), then
// every preset with its favourite star and delete button, or its undo button once marked.
import { Plus, Star, Trash2 } from 'lucide-react';
import { type KeyboardEvent, useState } from 'react';
import type { ViewPreset } from '../utils/viewPresetTypes';

type Associations = Readonly<Record<string, boolean>>;
type FlagChange = (presetId: string, value: boolean) => void;

export interface PresetListPanelProps {
  presets: readonly ViewPreset[];
  selectedPresetId: string;
  onSelectPreset: (id: string) => void;
  onCreatePreset: () => void;
  onDeletePreset: (id: string) => void;
  onUndoDeletePreset: (id: string) => void;
  onRenamePreset: (id: string, name: string) => void;
  onToggleFavorite: (id: string) => void;
  title: string;
  createButtonLabel: string;
  detailTitle: string;
  className?: string;
  filterPresets?: readonly { id: string; name: string }[];
  filterAssociations?: Readonly<Record<string, string>>;
  onFilterPreferencesChange?: (presetId: string, filterId: string | null) => void;
  compactAssociations?: Associations;
  onIsCompactChange?: FlagChange;
  coloredAssociations?: Associations;
  onIsColoredChange?: FlagChange;
  sidebarFiltersAssociations?: Associations;
  onSidebarFiltersChange?: FlagChange;
  showLocksAssociations?: Associations;
  onShowLocksChange?: FlagChange;
}

export function PresetListPanel(props: PresetListPanelProps) {
  const { presets, selectedPresetId, onSelectPreset, title, createButtonLabel, detailTitle } = props;
  const selected = presets.find((p) => p.id === selectedPresetId);
  const readOnly = selected === undefined || selected.isHardcoded || selected.isDeleted;
  const options: { label: string; values?: Associations; onChange?: FlagChange }[] = [
    { label: 'Mode compact', values: props.compactAssociations, onChange: props.onIsCompactChange },
    { label: 'Mode coloré', values: props.coloredAssociations, onChange: props.onIsColoredChange },
    { label: 'Filtres latéraux', values: props.sidebarFiltersAssociations, onChange: props.onSidebarFiltersChange },
    { label: 'Afficher les verrous', values: props.showLocksAssociations, onChange: props.onShowLocksChange },
  ];
  // The name as typed: the stored one is trimmed, so a space typed at its end would vanish
  // before the next letter came if the field showed the stored name while the user types.
  const [draft, setDraft] = useState<{ id: string; text: string } | null>(null);
  const shownName = draft && selected && draft.id === selected.id ? draft.text : (selected?.name ?? '');
  const onRowKey = (event: KeyboardEvent, id: string) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    onSelectPreset(id);
  };

  return (
    <div className={`flex h-full min-h-0 flex-col gap-3 ${props.className ?? ''}`} data-testid="preset-list-panel">
      <div className="text-sm font-bold">{title}</div>
      <button type="button" className="btn btn-primary btn-sm w-full" onClick={props.onCreatePreset}>
        <Plus size={16} />
        {createButtonLabel}
      </button>
      <div className="rounded-box border border-base-300 p-3 text-sm" data-testid="preset-detail">
        <div className="mb-2 font-semibold">
          {detailTitle}
          {readOnly && <span className="ml-1 font-normal text-base-content/60">(lecture seule)</span>}
        </div>
        <label className="mb-2 flex items-center gap-2">
          <span className="w-14 shrink-0">Nom</span>
          <input
            className="input input-sm input-bordered w-full"
            aria-label="Nom"
            value={shownName}
            disabled={readOnly}
            onChange={(e) => {
              if (!selected) return;
              setDraft({ id: selected.id, text: e.target.value });
              props.onRenamePreset(selected.id, e.target.value);
            }}
            onBlur={() => setDraft(null)}
          />
        </label>
        {props.filterPresets && (
          <label className="mb-2 flex items-center gap-2">
            <span className="w-14 shrink-0">Filtre:</span>
            <select
              className="select select-sm select-bordered w-full"
              aria-label="Filtre"
              disabled={readOnly}
              value={(!readOnly && selected && props.filterAssociations?.[selected.id]) || ''}
              onChange={(e) => selected && props.onFilterPreferencesChange?.(selected.id, e.target.value || null)}
            >
              <option value="">Aucun filtre</option>
              {props.filterPresets.map((f) => (
                <option key={f.id} value={f.id}>
                  {f.name}
                </option>
              ))}
            </select>
          </label>
        )}
        {options
          .filter((o) => o.onChange)
          .map((o) => (
            <label key={o.label} className="flex items-center gap-2 py-0.5">
              <input
                type="checkbox"
                className="checkbox checkbox-sm"
                disabled={readOnly}
                checked={!readOnly && selected !== undefined && o.values?.[selected.id] === true}
                onChange={(e) => selected && o.onChange!(selected.id, e.target.checked)}
              />
              {o.label}
            </label>
          ))}
      </div>
      <ul className="min-h-0 flex-1 overflow-y-auto text-sm" data-testid="preset-list">
        {presets.map((preset) =>
          preset.isDeleted ? (
            <li key={preset.id} className="flex items-center justify-between rounded px-2 py-1" data-preset-id={preset.id} data-deleted="true">
              <span className="truncate text-error line-through">{preset.name}</span>
              <button type="button" className="btn btn-ghost btn-xs" title="Annuler la suppression" onClick={() => props.onUndoDeletePreset(preset.id)}>
                Annuler
              </button>
            </li>
          ) : (
            <li
              key={preset.id}
              role="option"
              tabIndex={0}
              aria-selected={preset.id === selectedPresetId}
              data-preset-id={preset.id}
              className={`flex cursor-pointer items-center gap-1 rounded px-2 py-1 ${preset.id === selectedPresetId ? 'bg-primary/15 font-semibold' : 'hover:bg-base-200'} ${preset.isHardcoded ? 'text-base-content/60' : ''}`}
              onClick={() => onSelectPreset(preset.id)}
              onKeyDown={(e) => onRowKey(e, preset.id)}
            >
              <span className="min-w-0 flex-1 truncate">{preset.name}</span>
              {!preset.isHardcoded && (
                <>
                  <button
                    type="button"
                    className="btn btn-ghost btn-xs"
                    title={preset.isDefault ? 'Retirer des favoris' : 'Definir comme favori'}
                    onClick={(e) => {
                      e.stopPropagation();
                      props.onToggleFavorite(preset.id);
                    }}
                  >
                    <Star size={14} className={preset.isDefault ? 'fill-warning text-warning' : ''} />
                  </button>
                  <button
                    type="button"
                    className="btn btn-ghost btn-xs text-error"
                    title="Supprimer"
                    onClick={(e) => {
                      e.stopPropagation();
                      props.onDeletePreset(preset.id);
                    }}
                  >
                    <Trash2 size={14} />
                  </button>
                </>
              )}
            </li>
          ),
        )}
      </ul>
    </div>
  );
}
