import { MoreHorizontal } from 'lucide-react';
import { Fragment, memo, type MouseEvent, useMemo, useRef, useState } from 'react';
import { useOutsidePress } from '../../../kit/popup/useOutsidePress';
import { tableText } from '../editing/tableText';
import { buildTableActions } from './buildTableActions';
import { OVERFLOW_MENU_ID } from './OVERFLOW_MENU_ID';
import type { TableAction } from './TableAction';
import type { TableActionInputs } from './TableActionInputs';
import { useActionOverflow } from './useActionOverflow';

// A pointer click leaves no focus on the button (the table keeps its keys); a key press keeps
// it there, so the keyboard goes on from where it was and a dialog gives it back.
const blurThen = (action: () => void) => (event: MouseEvent<HTMLElement>) => {
  if (event.detail > 0) event.currentTarget.blur();
  action();
};

function ActionButton({ action }: { action: TableAction }) {
  if (action.render) return <>{action.render()}</>;
  return (
    <button
      type="button"
      className={`btn btn-sm btn-square ${action.variant ?? 'btn-ghost'}`}
      title={action.title ?? action.label}
      aria-label={action.label}
      disabled={action.disabled}
      onClick={blurThen(action.onClick)}
    >
      {action.icon}
    </button>
  );
}

function OverflowMenu({ hidden }: { hidden: readonly TableAction[] }) {
  const [open, setOpen] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  useOutsidePress(open, [ref], () => setOpen(false));
  const title = tableText('rowSelection.buttons.more', { count: hidden.length });
  return (
    <div ref={ref} className="relative" data-action-id={OVERFLOW_MENU_ID}>
      <button type="button" className="btn btn-sm btn-square btn-ghost" title={title} aria-label={title} onClick={() => setOpen((v) => !v)}>
        <MoreHorizontal size={14} />
      </button>
      {open && (
        <ul className="menu menu-sm absolute right-0 top-full z-30 mt-1 w-64 rounded-box border border-base-300 bg-base-100 p-1 shadow-lg" role="menu">
          {hidden.map((action) => (
            <li key={action.id} className={action.disabled ? 'menu-disabled' : undefined}>
              <button
                type="button"
                role="menuitem"
                data-menu-action-id={action.id}
                disabled={action.disabled}
                onClick={(event) => {
                  event.currentTarget.blur();
                  setOpen(false);
                  action.onClick();
                }}
              >
                <span className="shrink-0">{action.icon}</span>
                <span className="truncate">{action.label}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

/**
 * The action strip of a table's banner: its actions by priority, those that do not fit
 * folded into an overflow menu, a divider between neighbours of different groups.
 */
export const TableActionButtons = memo(function TableActionButtons(inputs: TableActionInputs) {
  const actions = useMemo(() => buildTableActions(inputs), [inputs]);
  const strip = useRef<HTMLDivElement>(null);
  const hiddenIds = useActionOverflow(strip, actions);
  const hidden = new Set(hiddenIds);
  const visible = actions.filter((a) => !hidden.has(a.id));
  return (
    <div ref={strip} className="flex shrink-0 items-center gap-1" data-table-actions="">
      {visible.map((action, index) => (
        <Fragment key={action.id}>
          {index > 0 && visible[index - 1]!.group !== action.group && <div className="mx-0.5 h-5 w-px bg-base-300" data-action-divider="" />}
          <div data-action-id={action.id}>
            <ActionButton action={action} />
          </div>
        </Fragment>
      ))}
      {hiddenIds.length > 0 && <OverflowMenu hidden={actions.filter((a) => hidden.has(a.id))} />}
    </div>
  );
});
