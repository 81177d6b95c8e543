import { toastSink } from '../../data/feedback/toastSink';
import { focusRefusedField } from '../form/focusRefusedField';
import { notify } from './notify';

/**
 * Shows the store layer's messages ("Erreur de sauvegarde", ...) in message boxes; once a
 * refused save's box is closed, the first field it named takes the focus.
 */
export function installStoreMessageBoxes(): void {
  toastSink.install((toast) => {
    const focus = toast.focus;
    notify[toast.kind](toast.message, toast.title, focus ? () => void focusRefusedField(focus) : undefined);
  });
}
