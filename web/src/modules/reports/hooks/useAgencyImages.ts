import { useEffect, useState } from 'react';
import { downloadDocument, findDocument } from '../../../data/files/documentFiles';
import { getStoreByName } from '../../../data/stores/storeRegistry';

export interface AgencyImages {
  logoUrl: string;
  footerUrl: string;
}

const NO_IMAGES: AgencyImages = { logoUrl: '', footerUrl: '' };

async function imageOf(storageKey: unknown): Promise<string> {
  if (typeof storageKey !== 'string' || storageKey === '') return '';
  const document = await findDocument(storageKey);
  return document ? downloadDocument(String(document.Id)) : '';
}

const release = (images: AgencyImages) => {
  for (const url of [images.logoUrl, images.footerUrl]) if (url) URL.revokeObjectURL(url);
};

/**
 * The agency's logo and footer image as local object addresses, loaded when the agency id
 * changes and the agency is cached then; a newer id or unmount cancels the load (its
 * addresses released at once), a completed load releases the previous ones.
 */
export function useAgencyImages(agencyId: string | null | undefined): AgencyImages {
  const [images, setImages] = useState<AgencyImages>(NO_IMAGES);
  useEffect(() => {
    const agency = agencyId ? getStoreByName('agency')?.getById(agencyId) : undefined;
    if (!agency) return;
    let current = true;
    void Promise.all([imageOf(agency.HeaderImageStorageKey), imageOf(agency.FooterImageStorageKey)])
      .then(([logoUrl, footerUrl]) => {
        const next = { logoUrl, footerUrl };
        if (!current) return release(next);
        setImages((previous) => {
          release(previous);
          return next;
        });
      })
      .catch((error: unknown) => console.warn('[useAgencyImages] failed:', error));
    return () => {
      current = false;
    };
  }, [agencyId]);
  useEffect(() => () => setImages((last) => (release(last), NO_IMAGES)), []);
  return images;
}
