import { Copy, Eye, Plus, RotateCcw, Save, Trash2 } from 'lucide-react';
import { tableText } from '../editing/tableText';
import { ACTION_PRIORITY } from './ACTION_PRIORITY';
import { RefreshButton } from './RefreshButton';
import type { TableAction } from './TableAction';
import type { TableActionInputs } from './TableActionInputs';

const ICON = 14;
const BUTTONS = 'rowSelection.buttons.';

// Made once: an element kept from render to render is not drawn again (lucide builds every
// icon's SVG anew at each render, and a list's toolbar renders several times as it opens).
const COPY_ICON = <Copy size={ICON} />;
const PREVIEW_ICON = <Eye size={ICON} />;
const ADD_ICON = <Plus size={ICON} />;
const SAVE_ICON = <Save size={ICON} />;
const REVERT_ICON = <RotateCcw size={ICON} />;
const DELETE_ICON = <Trash2 size={ICON} />;

/** A button of the standard group. */
function standard(id: string, icon: TableAction['icon'], label: string, onClick: () => void, variant: string, priority: number, disabled?: boolean): TableAction {
  return { id, icon, label, onClick, variant, priority, disabled, group: 'standard' };
}

/** The actions of the strip in their fixed order, each present when its input is. */
export function buildTableActions(inputs: TableActionInputs): TableAction[] {
  const actions: TableAction[] = [];
  const refreshLabel = tableText(`${BUTTONS}refresh`);
  if (inputs.onRefresh) {
    const onRefresh = inputs.onRefresh;
    actions.push({
      id: 'refresh',
      icon: null,
      label: refreshLabel,
      onClick: onRefresh,
      priority: ACTION_PRIORITY.REFRESH,
      group: 'standard',
      render: () => (
        <RefreshButton onRefresh={onRefresh} isRefreshing={inputs.isRefreshing ?? false} title={refreshLabel} className="btn-ghost btn-sm btn-square" />
      ),
    });
  }
  if (inputs.onCopy)
    actions.push(standard('copy', COPY_ICON, inputs.copyTitle ?? tableText(`${BUTTONS}copy`), inputs.onCopy, 'btn-info', ACTION_PRIORITY.COPY, inputs.isCopyDisabled));
  if (inputs.onPreview)
    actions.push(standard('preview', PREVIEW_ICON, tableText(`${BUTTONS}preview`), inputs.onPreview, 'btn-error', ACTION_PRIORITY.PREVIEW, inputs.isPreviewDisabled));
  (inputs.extraActions ?? []).forEach((extra, index) =>
    actions.push({
      id: extra.id,
      icon: extra.icon,
      label: extra.tooltip,
      title: extra.reason,
      onClick: extra.onClick,
      disabled: extra.disabled,
      variant: extra.variant,
      priority: ACTION_PRIORITY.EXTRA - index,
      group: 'custom',
    }),
  );
  actions.push(...(inputs.columnActions ?? []));
  if (inputs.onAdd) actions.push(standard('add', ADD_ICON, tableText(`${BUTTONS}add`), inputs.onAdd, 'btn-primary', ACTION_PRIORITY.ADD));
  if (inputs.onSave) {
    const crossed = inputs.crossedOutCount ?? 0;
    const label = crossed > 0 ? tableText(`${BUTTONS}saveWithCrossedOut`, { count: crossed }) : tableText(`${BUTTONS}save`);
    actions.push(standard('save', SAVE_ICON, label, inputs.onSave, 'btn-success', ACTION_PRIORITY.SAVE));
  }
  if (inputs.onRevertAll)
    actions.push(standard('revert', REVERT_ICON, tableText(`${BUTTONS}revertAll`), inputs.onRevertAll, 'btn-warning', ACTION_PRIORITY.REVERT));
  if (inputs.onCrossOutSelected) {
    const selected = inputs.selectedRowCount ?? 0;
    const disabled = selected === 0 || inputs.isCrossOutDisabled === true;
    actions.push({
      id: 'crossOut',
      icon: DELETE_ICON,
      label:
        selected > 0
          ? tableText(`${BUTTONS}crossOutSelected`, { count: selected })
          : tableText(`${BUTTONS}crossOutNoSelection`),
      title: disabled && inputs.crossOutDisabledReason ? inputs.crossOutDisabledReason : undefined,
      onClick: inputs.onCrossOutSelected,
      disabled,
      variant: 'btn-error',
      priority: ACTION_PRIORITY.DELETE,
      group: 'standard',
    });
  }
  return actions;
}
