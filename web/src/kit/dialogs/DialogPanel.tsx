import { type ReactNode, useId, useRef } from 'react';
import { KindIcon, kindTitleColor } from './KindIcon';
import type { MessageKind } from './MessageKind';
import { useModalFocus } from './useModalFocus';

interface Props {
  kind: MessageKind;
  title: string;
  /** Shown with its line breaks kept; scrolls beyond half the window height. */
  message: string;
  /** A click on the dimmed backdrop (outside the panel), or Escape: the box's cancel. */
  onBackdrop: () => void;
  children?: ReactNode;
  /** The buttons, right-aligned under the content. */
  footer: ReactNode;
}

/**
 * The look shared by the message, confirmation and save-or-discard boxes: a dimmed backdrop
 * filling its full-window layer and a centred panel with the kind's icon and coloured title.
 */
export function DialogPanel({ kind, title, message, onBackdrop, children, footer }: Props) {
  const panel = useRef<HTMLDivElement>(null);
  const id = useId();
  useModalFocus(panel, onBackdrop);
  return (
    <>
      <div className="absolute inset-0 bg-black/40" data-dialog-backdrop="" onClick={onBackdrop} />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby={`${id}title`}
        aria-describedby={`${id}message`}
        tabIndex={-1}
        className="relative min-w-[20rem] max-w-[32rem] rounded-lg bg-base-100 p-5 shadow-2xl"
      >
        <div className="flex items-start gap-3">
          <KindIcon kind={kind} />
          <div className="min-w-0 flex-1">
            <h3 id={`${id}title`} className={`font-bold ${kindTitleColor(kind)}`}>
              {title}
            </h3>
            <p className="mt-2 max-h-[50vh] overflow-y-auto whitespace-pre-line break-words text-sm" data-dialog-message="" id={`${id}message`}>
              {message}
            </p>
            {children}
          </div>
        </div>
        <div className="mt-4 flex justify-end gap-2">{footer}</div>
      </div>
    </>
  );
}
