import { MoreHorizontal } from 'lucide-react';
import { type ReactNode, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { controlsText } from '../dialogs/controlsText';
import { FLOATING_POPUP_STYLE } from '../hooks/FLOATING_POPUP_STYLE';
import { usePopupPosition } from '../hooks/usePopupPosition';
import { useEscapeToClose } from '../popup/useEscapeToClose';
import { useOutsidePress } from '../popup/useOutsidePress';

/**
 * A sheet's commands behind one "…" button, where the row has no room for them (the drawer's
 * handle standing over the banner): a click opens them in a small panel, which a command's
 * click, a click outside or Escape closes.
 */
export function FoldedCommands({ children }: { children: ReactNode }) {
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const position = usePopupPosition({ isOpen: open, triggerRef: button, popupWidth: 240, popupHeight: 120 });
  useOutsidePress(open, [button, panel], () => setOpen(false));
  useEscapeToClose(open, () => setOpen(false));
  const label = controlsText('sheet.moreCommands');
  return (
    <>
      <button
        ref={button}
        type="button"
        className={`btn btn-sm btn-ghost ${open ? 'btn-active' : ''}`}
        title={label}
        aria-label={label}
        aria-expanded={open}
        data-folded-commands=""
        onClick={() => setOpen((o) => !o)}
      >
        <MoreHorizontal size={16} aria-hidden="true" />
      </button>
      {open &&
        position &&
        createPortal(
          <div
            ref={panel}
            className="flex max-w-[15rem] flex-wrap gap-1 rounded-box border border-base-300 bg-base-100 p-2 shadow-lg"
            style={{ ...position.style, ...FLOATING_POPUP_STYLE }}
            data-folded-commands-panel=""
            // A command's click runs it, then closes the panel.
            onClick={() => setOpen(false)}
            onMouseDown={(event) => event.stopPropagation()}
          >
            {children}
          </div>,
          document.body,
        )}
    </>
  );
}
