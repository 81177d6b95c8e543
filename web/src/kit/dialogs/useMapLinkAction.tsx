import { MapPin } from 'lucide-react';
import { useMemo } from 'react';
import { openExternalUrl } from '../fields/openExternalUrl';
import type { SectionAction } from '../sheet/SectionAction';
import { type MapAddress, mapLinkOf } from './mapLinkOf';

/**
 * The banner action that opens an address in the web map through the host's URL opener; none
 * when no link can be built. Rebuilt only when one of the six address values changes.
 */
export function useMapLinkAction(address: MapAddress | null | undefined, title: string): SectionAction | null {
  const { latitude, longitude, address1, zip, city, country } = address ?? {};
  return useMemo(() => {
    const link = mapLinkOf({ latitude, longitude, address1, zip, city, country });
    if (!link) return null;
    return { icon: <MapPin className="h-4 w-4" aria-hidden="true" />, title, variant: 'info', onClick: () => void openExternalUrl(link) };
  }, [latitude, longitude, address1, zip, city, country, title]);
}
