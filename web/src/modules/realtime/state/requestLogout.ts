import i18next from 'i18next';
import { notify } from '../../../kit/dialogs/notify';
import { useAuthStore } from '../../session/state/useAuthStore';
import { hasPendingChanges } from './hasPendingChanges';

/** A sign-out the user asked for: with unsaved local changes it asks first, since the reload loses them. */
export async function requestLogout(): Promise<boolean> {
  if (hasPendingChanges()) {
    const t = i18next.getFixedT(null, 'tabs');
    const confirmed = await notify.confirm(t('logoutPending.message'), {
      title: t('logoutPending.title'),
      confirmLabel: t('logoutPending.confirm'),
    });
    if (!confirmed) return false;
  }
  await useAuthStore.getState().logout();
  return true;
}
