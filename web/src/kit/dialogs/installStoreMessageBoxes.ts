import { toastSink } from '../../data/feedback/toastSink';
import { notify } from './notify';

/** Shows the store layer's messages ("Erreur de sauvegarde", ...) in message boxes. */
export function installStoreMessageBoxes(): void {
  toastSink.install((toast) => notify[toast.kind](toast.message, toast.title));
}
