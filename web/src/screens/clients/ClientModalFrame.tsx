import { X } from 'lucide-react';
import { type ReactNode, useRef } from 'react';
import { useModalFocus } from '../../kit/dialogs/useModalFocus';

export interface ClientModalFrameProps {
  title: string;
  closeLabel: string;
  onClose: () => void;
  footer: ReactNode;
  children: ReactNode;
  /** The panel's width class. Default "w-[40rem]". */
  widthClass?: string;
  testId?: string;
}

/**
 * The panel of the client screens' own dialogs, inside a full-window layer: a header with the
 * title and a close button, the content and a footer of buttons. The close button, a click on
 * the backdrop and Escape all call `onClose`.
 */
export function ClientModalFrame({ title, closeLabel, onClose, footer, children, widthClass = 'w-[40rem]', testId }: ClientModalFrameProps) {
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, onClose);
  return (
    <>
      <div className="absolute inset-0 bg-black/40" data-dialog-backdrop="" onClick={onClose} />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        tabIndex={-1}
        className={`relative flex max-h-[90vh] max-w-[95vw] flex-col rounded-lg bg-base-100 shadow-2xl ${widthClass}`}
        data-testid={testId}
      >
        <div className="flex items-center justify-between border-b border-base-300 px-4 py-3">
          <h3 className="font-bold">{title}</h3>
          <button type="button" className="btn btn-circle btn-ghost btn-xs" title={closeLabel} aria-label={closeLabel} onClick={onClose}>
            <X className="size-4" aria-hidden />
          </button>
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto p-4">{children}</div>
        <div className="flex justify-end gap-2 border-t border-base-300 px-4 py-3">{footer}</div>
      </div>
    </>
  );
}
