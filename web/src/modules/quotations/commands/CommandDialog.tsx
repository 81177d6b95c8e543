import { X } from 'lucide-react';
import { type ReactNode, useRef } from 'react';
import { useModalFocus } from '../../../kit/dialogs/useModalFocus';

interface Props {
  title: string;
  /** The close button's title (the dialog's cancel text). */
  closeLabel: string;
  onCancel: () => void;
  children: ReactNode;
  footer: ReactNode;
  /** Marks the panel for tests and styles. */
  name: string;
  /** The panel's size classes (a narrow form by default). */
  sizeClassName?: string;
  /** Beside the title, in the header row (wraps). */
  header?: ReactNode;
}

/** The frame of a command's dialog: a dimmed backdrop, a titled panel with a close button, a body and the buttons. */
export function CommandDialog({ title, closeLabel, onCancel, children, footer, name, sizeClassName, header }: Props) {
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, onCancel);
  return (
    <>
      <div className="absolute inset-0 bg-black/40" data-dialog-backdrop="" onClick={onCancel} />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        tabIndex={-1}
        data-command-dialog={name}
        className={`relative flex max-h-[90vh] flex-col rounded-lg bg-base-100 p-5 shadow-2xl ${sizeClassName ?? 'w-[30rem] max-w-[95vw]'}`}
      >
        <div className="mb-4 flex flex-wrap items-center gap-x-4 gap-y-2">
          <h3 className="font-bold">{title}</h3>
          {header}
          <span className="flex-1" />
          <button type="button" className="btn btn-ghost btn-sm" title={closeLabel} aria-label={closeLabel} onClick={onCancel}>
            <X className="h-4 w-4" aria-hidden="true" />
          </button>
        </div>
        <div className="min-h-0 flex-1 overflow-auto">{children}</div>
        <div className="mt-4 flex justify-end gap-2">{footer}</div>
      </div>
    </>
  );
}
