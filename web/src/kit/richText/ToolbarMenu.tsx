import { type ReactNode, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useOutsidePress } from '../popup/useOutsidePress';

interface Props {
  title: string;
  button: ReactNode;
  minWidth?: number;
  children: (close: () => void) => ReactNode;
}

/** A toolbar button opening a floating panel 4 px under its left edge; a choice or a press outside closes it. */
export function ToolbarMenu({ title, button, minWidth, children }: Props) {
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLButtonElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  useOutsidePress(open, [anchor, panel], () => setOpen(false));
  const rect = open ? anchor.current?.getBoundingClientRect() : undefined;
  return (
    <>
      <button
        ref={anchor}
        type="button"
        className="btn btn-ghost btn-xs h-8 min-h-8 gap-1 px-1.5"
        title={title}
        onMouseDown={(event) => event.preventDefault()}
        onClick={() => setOpen((o) => !o)}
      >
        {button}
      </button>
      {open &&
        rect &&
        createPortal(
          <div
            ref={panel}
            className="rounded-box border border-base-300 bg-base-100 p-1 shadow-lg"
            style={{ position: 'fixed', top: rect.bottom + 4, left: rect.left, zIndex: 70, minWidth }}
            onMouseDown={(event) => event.preventDefault()}
          >
            {children(() => setOpen(false))}
          </div>,
          document.body,
        )}
    </>
  );
}
