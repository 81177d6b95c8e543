import { Grid3x3, Rows3 } from 'lucide-react';
import type { ReactNode } from 'react';
import { tableText } from '../editing/tableText';
import type { TableMode } from '../selection/TableMode';

// Made once: an element kept from render to render is not drawn again (lucide builds every
// icon's SVG anew at each render, and a list's toolbar renders several times as it opens).
const ROWS_ICON = <Rows3 size={14} />;
const CELLS_ICON = <Grid3x3 size={14} />;

export interface ModeSwitchProps {
  mode: TableMode;
  onModeChange: (mode: TableMode) => void;
  availableModes?: readonly TableMode[];
}

/** Row mode and cell mode buttons; nothing when only one mode is offered. */
export function ModeSwitch({ mode, onModeChange, availableModes }: ModeSwitchProps) {
  if (availableModes && availableModes.length <= 1) return null;
  const button = (which: TableMode, title: string, icon: ReactNode) => (
    <button
      type="button"
      className={`btn btn-xs btn-square ${mode === which ? 'btn-primary' : 'btn-ghost'}`}
      title={title}
      aria-label={title}
      aria-pressed={mode === which}
      data-mode-button={which}
      onClick={() => onModeChange(which)}
    >
      {icon}
    </button>
  );
  return (
    <div className="flex shrink-0 items-center gap-0.5" data-mode-switch="">
      {button('rows', tableText('modes.rowSelectionMode'), ROWS_ICON)}
      {button('cells', tableText('modes.cellEditMode'), CELLS_ICON)}
    </div>
  );
}
