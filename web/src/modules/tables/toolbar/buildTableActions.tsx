import { Copy, Eye, Plus, RotateCcw, Save, Trash2 } from 'lucide-react';
import { tableText } from '../editing/tableText';
import { ACTION_PRIORITY } from './ACTION_PRIORITY';
import { RefreshButton } from './RefreshButton';
import type { TableAction } from './TableAction';
import type { TableActionInputs } from './TableActionInputs';

const ICON = 14;
const BUTTONS = 'rowSelection.buttons.';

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
    actions.push({
      id: 'copy',
      icon: <Copy size={ICON} />,
      label: inputs.copyTitle ?? tableText(`${BUTTONS}copy`),
      onClick: inputs.onCopy,
      disabled: inputs.isCopyDisabled,
      variant: 'btn-info',
      priority: ACTION_PRIORITY.COPY,
      group: 'standard',
    });
  if (inputs.onPreview)
    actions.push({
      id: 'preview',
      icon: <Eye size={ICON} />,
      label: tableText(`${BUTTONS}preview`),
      onClick: inputs.onPreview,
      disabled: inputs.isPreviewDisabled,
      variant: 'btn-error',
      priority: ACTION_PRIORITY.PREVIEW,
      group: 'standard',
    });
  (inputs.extraActions ?? []).forEach((extra, index) =>
    actions.push({
      id: extra.id,
      icon: extra.icon,
      label: extra.tooltip,
      onClick: extra.onClick,
      disabled: extra.disabled,
      variant: extra.variant,
      priority: ACTION_PRIORITY.EXTRA - index,
      group: 'custom',
    }),
  );
  actions.push(...(inputs.columnActions ?? []));
  if (inputs.onAdd)
    actions.push({
      id: 'add',
      icon: <Plus size={ICON} />,
      label: tableText(`${BUTTONS}add`),
      onClick: inputs.onAdd,
      variant: 'btn-primary',
      priority: ACTION_PRIORITY.ADD,
      group: 'standard',
    });
  if (inputs.onSave) {
    const crossed = inputs.crossedOutCount ?? 0;
    actions.push({
      id: 'save',
      icon: <Save size={ICON} />,
      label: crossed > 0 ? tableText(`${BUTTONS}saveWithCrossedOut`, { count: crossed }) : tableText(`${BUTTONS}save`),
      onClick: inputs.onSave,
      variant: 'btn-success',
      priority: ACTION_PRIORITY.SAVE,
      group: 'standard',
    });
  }
  if (inputs.onRevertAll)
    actions.push({
      id: 'revert',
      icon: <RotateCcw size={ICON} />,
      label: tableText(`${BUTTONS}revertAll`),
      onClick: inputs.onRevertAll,
      variant: 'btn-warning',
      priority: ACTION_PRIORITY.REVERT,
      group: 'standard',
    });
  if (inputs.onCrossOutSelected) {
    const selected = inputs.selectedRowCount ?? 0;
    const disabled = selected === 0 || inputs.isCrossOutDisabled === true;
    actions.push({
      id: 'crossOut',
      icon: <Trash2 size={ICON} />,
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
