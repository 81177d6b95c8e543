// Modal message boxes, confirmations and the save-or-discard question, callable from any
// code (services, commands, the store layer), not only from components. Each box lives in a
// root of its own appended to the body and is removed when it closes, so several can be open
// at once, each independent; the last one opened is on top.
import { controlsText } from './controlsText';
import type { ConfirmOptions } from './ConfirmOptions';
import { DialogPanel } from './DialogPanel';
import type { MessageKind } from './MessageKind';
import { MODAL_LAYER_CLASS } from './MODAL_LAYER_CLASS';
import { mountDetachedRoot } from './mountDetachedRoot';
import type { SaveDiscardChoice } from './SaveDiscardChoice';
import type { SaveDiscardOptions } from './SaveDiscardOptions';
import { SummaryList } from './SummaryList';

function show(kind: MessageKind, message: string, title?: string, onClosed?: () => void): void {
  mountDetachedRoot((unmount) => {
    const close = () => {
      unmount();
      onClosed?.();
    };
    return (
      <DialogPanel
        kind={kind}
        title={title ?? controlsText(`notify.${kind}`)}
        message={message}
        onBackdrop={close}
        footer={
          <button type="button" className="btn btn-sm btn-primary" autoFocus onClick={close}>
            {controlsText('notify.ok')}
          </button>
        }
      />
    );
  }, MODAL_LAYER_CLASS);
}

function confirm(message: string, options: ConfirmOptions = {}): Promise<boolean> {
  return new Promise((resolve) => {
    mountDetachedRoot((close) => {
      const answer = (value: boolean) => {
        close();
        resolve(value);
      };
      return (
        <DialogPanel
          kind="warning"
          title={options.title ?? controlsText('notify.confirmTitle')}
          message={message}
          onBackdrop={() => answer(false)}
          footer={
            <>
              <button type="button" className="btn btn-sm" autoFocus onClick={() => answer(false)}>
                {options.cancelLabel ?? controlsText('notify.cancel')}
              </button>
              <button type="button" className="btn btn-sm btn-warning" onClick={() => answer(true)}>
                {options.confirmLabel ?? controlsText('notify.confirm')}
              </button>
            </>
          }
        />
      );
    }, MODAL_LAYER_CLASS);
  });
}

function confirmSaveDiscard(message: string, options: SaveDiscardOptions = {}): Promise<SaveDiscardChoice> {
  const { summary, errors } = options;
  const canSave = options.canSave ?? true;
  return new Promise((resolve) => {
    mountDetachedRoot((close) => {
      const answer = (value: SaveDiscardChoice) => {
        close();
        resolve(value);
      };
      return (
        <DialogPanel
          kind="warning"
          title={options.title ?? controlsText('notify.saveTitle')}
          message={message}
          onBackdrop={() => answer('cancel')}
          footer={
            <>
              <button type="button" className="btn btn-sm" autoFocus onClick={() => answer('cancel')}>
                {options.cancelLabel ?? controlsText('notify.cancel')}
              </button>
              <button type="button" className="btn btn-sm btn-warning" onClick={() => answer('discard')}>
                {options.discardLabel ?? controlsText('notify.discard')}
              </button>
              <button type="button" className="btn btn-sm btn-success" disabled={!canSave} onClick={() => answer('save')}>
                {options.saveLabel ?? controlsText('notify.save')}
              </button>
            </>
          }
        >
          {summary && (
            <div className="mt-3 max-h-[12rem] space-y-2 overflow-y-auto" data-dialog-summary="">
              <SummaryList label={options.createdLabel ?? controlsText('closeTabDialog.created')} items={summary.created} />
              <SummaryList label={options.modifiedLabel ?? controlsText('closeTabDialog.modified')} items={summary.modified} />
              <SummaryList label={options.deletedLabel ?? controlsText('closeTabDialog.deleted')} items={summary.deleted} />
            </div>
          )}
          {errors && errors.length > 0 && (
            <SummaryList
              className="mt-3 max-h-[10rem] overflow-y-auto text-error"
              label={options.errorsLabel ?? controlsText('closeTabDialog.errors')}
              items={errors}
            />
          )}
        </DialogPanel>
      );
    }, MODAL_LAYER_CLASS);
  });
}

/**
 * The dialog service. `error`, `warning`, `info` and `success` show a message box (default
 * titles "Erreur", "Attention", "Information", "Succès") and return at once; `confirm`
 * resolves true on confirm and false on cancel or a click outside the panel;
 * `confirmSaveDiscard` resolves "save", "discard" or "cancel" (a click outside: "cancel").
 */
export const notify = {
  /** `onClosed`: called once the box is closed (OK, Escape or the backdrop). */
  error: (message: string, title?: string, onClosed?: () => void) => show('error', message, title, onClosed),
  warning: (message: string, title?: string, onClosed?: () => void) => show('warning', message, title, onClosed),
  info: (message: string, title?: string, onClosed?: () => void) => show('info', message, title, onClosed),
  success: (message: string, title?: string, onClosed?: () => void) => show('success', message, title, onClosed),
  confirm,
  confirmSaveDiscard,
};
