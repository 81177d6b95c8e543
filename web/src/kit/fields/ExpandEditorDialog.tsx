import { X } from 'lucide-react';
import { type ReactNode, useId, useRef } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { MODAL_LAYER_CLASS } from '../dialogs/MODAL_LAYER_CLASS';
import { useModalFocus } from '../dialogs/useModalFocus';

interface Props {
  isOpen: boolean;
  title: string;
  onConfirm: () => void;
  onCancel: () => void;
  children?: ReactNode;
  confirmLabel?: string;
  cancelLabel?: string;
}

/**
 * The enlarged editor of the text fields: a full-window layer on the body (so a sheet's
 * Ctrl+S is ignored while it is open) with a panel of 70 % of the window's width (at most
 * 900 px) and 60 % of its height. Cancel, the close button, Escape and the backdrop close it.
 */
export function ExpandEditorDialog(props: Props) {
  if (!props.isOpen) return null;
  return <OpenDialog {...props} />;
}

function OpenDialog({ title, onConfirm, onCancel, children, confirmLabel, cancelLabel }: Props) {
  const { t } = useTranslation('controls');
  const panel = useRef<HTMLDivElement>(null);
  const id = useId();
  useModalFocus(panel, onCancel);
  return createPortal(
    <div className={MODAL_LAYER_CLASS} data-expand-editor="">
      <div className="absolute inset-0 bg-black/50" onClick={onCancel} />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby={`${id}title`}
        tabIndex={-1}
        className="relative flex h-[60vh] w-[70vw] max-w-[900px] flex-col rounded-lg bg-base-100 shadow-2xl"
      >
        <div className="flex items-center justify-between border-b border-base-300 px-4 py-2">
          <h3 id={`${id}title`} className="font-semibold">
            {title}
          </h3>
          <button type="button" className="btn btn-ghost btn-sm btn-square" title={t('expand.close')} aria-label={t('expand.close')} onClick={onCancel}>
            <X className="h-4 w-4" aria-hidden="true" />
          </button>
        </div>
        <div className="min-h-0 flex-1 p-4">{children}</div>
        <div className="flex justify-end gap-2 border-t border-base-300 px-4 py-2">
          <button type="button" className="btn btn-sm" onClick={onCancel}>
            {cancelLabel ?? t('actions.cancel')}
          </button>
          <button type="button" className="btn btn-sm btn-primary" onClick={onConfirm}>
            {confirmLabel ?? t('actions.confirm')}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
