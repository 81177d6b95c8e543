// Hands the transport's refusals for the session to the sign-in over the workspace, whose
// dialog has a root of its own while it is open.
import { MODAL_LAYER_CLASS } from '../../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../../kit/dialogs/mountDetachedRoot';
import { sessionLink } from '../../../data/transport/sessionLink';
import { lazyPart } from '../../../utils/lazyPart';
import { sessionRefused, useSessionRecovery } from './useSessionRecovery';

// The dialog comes with the first refusal: the workspace's first load does not carry it.
const SessionExpiredDialog = lazyPart(async () => (await import('../components/SessionExpiredDialog')).SessionExpiredDialog, {
  name: 'SessionExpiredDialog',
});

let installed = false;

export function installSessionRecovery(): void {
  if (installed) return;
  installed = true;
  sessionLink.setSessionRefusedHandler(() => sessionRefused());
  let close: (() => void) | null = null;
  useSessionRecovery.subscribe(() => {
    const { open } = useSessionRecovery.getState();
    // A box opened over it (the sign-out's question) comes later in the page, so on top.
    if (open && !close && typeof document !== 'undefined') close = mountDetachedRoot(() => <SessionExpiredDialog />, MODAL_LAYER_CLASS);
    else if (!open && close) {
      close();
      close = null;
    }
  });
}
