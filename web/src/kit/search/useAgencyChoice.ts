import { useStoreSelector } from '../../data/hooks/useStoreSelector';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useSignedInUserId } from '../session/signedInUser';

/**
 * Whether the signed-in user has an agency to choose: more than one agency link of theirs,
 * or, without links, more than one agency (records marked for deletion do not count).
 */
export function useAgencyChoice(): boolean {
  const userId = useSignedInUserId();
  const links = useStoreSelector(
    getStoreByName('userAgency'),
    (s) => s.getItems().filter((r) => r.UserId === userId && !s.isItemDeleted(String(r.Id))).length,
    Object.is,
    0,
  );
  const agencies = useStoreSelector(
    getStoreByName('agency'),
    (s) => s.getItems().filter((r) => !s.isItemDeleted(String(r.Id))).length,
    Object.is,
    0,
  );
  return (links > 0 ? links : agencies) > 1;
}
