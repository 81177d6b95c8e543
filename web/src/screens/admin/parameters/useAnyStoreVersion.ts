// A number that changes whenever a store the page saves changes (reference tables, free-field
// labels, user configuration), so the save bar follows their pending changes.
import { useEffect, useState } from 'react';
import { userConfigStore } from '../../../modules/userConfig/state/userConfigStore';
import { additionalInformationStore, referenceStores } from './referenceStores';

export function useAnyStoreVersion(): number {
  const [version, setVersion] = useState(0);
  useEffect(() => {
    const bump = () => setVersion((v) => v + 1);
    const stores = [...referenceStores(), additionalInformationStore(), userConfigStore()];
    const offs = stores.filter((s) => s !== undefined).map((s) => s!.mirror.subscribe(bump));
    return () => offs.forEach((off) => off());
  }, []);
  return version;
}
