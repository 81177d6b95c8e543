import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { toLocalIsoDateTime } from '../../kit/dates/toLocalIsoDateTime';
import { notify } from '../../kit/dialogs/notify';
import { PrimarySiteSection } from '../../modules/sites/components/PrimarySiteSection';
import { ClientModalFrame } from './ClientModalFrame';
import { SiteChoice } from '../../modules/sites/components/SiteChoice';
import * as coreOps from '../../modules/clientPanels/coreOps';

export interface AddClientSiteModalProps {
  clientId: string;
  onClose: () => void;
  onSaved: () => void;
}

/**
 * Adds a site to the client: an existing one or a new one, with the client's link there.
 * What the dialog creates stays local until "Enregistrer"; going back, choosing again or
 * closing drops it.
 */
export function AddClientSiteModal({ clientId, onClose, onSaved }: AddClientSiteModalProps) {
  const { t } = useTranslation('clientSheet');
  const sites = getStoreByName('site')!;
  const links = getStoreByName('siteClient')!;
  const made = useRef<{ linkId: string | null; siteId: string | null }>({ linkId: null, siteId: null });
  const [shown, setShown] = useState<{ siteId: string; linkId: string } | null>(null);
  const [saving, setSaving] = useState(false);

  const discard = () => {
    const { linkId, siteId } = made.current;
    if (linkId && links.isItemCreated(linkId)) links.revertCreate(linkId);
    if (siteId && sites.isItemCreated(siteId)) sites.revertCreate(siteId);
    made.current = { linkId: null, siteId: null };
    setShown(null);
  };

  const link = (siteId: string): string | null => {
    const now = toLocalIsoDateTime(new Date());
    if (coreOps.hasCurrentSiteLink([...links.getItems()], clientId, siteId, now)) {
      notify.warning(t('sites.currentLinkExists'));
      return null;
    }
    return links.createItemLocally({ ClientId: clientId, SiteId: siteId });
  };

  const pick = (siteId: string) => {
    discard();
    const linkId = link(siteId);
    if (!linkId) return;
    made.current = { linkId, siteId: null };
    setShown({ siteId, linkId });
  };
  const create = () => {
    discard();
    const siteId = sites.createItemLocally({});
    const linkId = link(siteId);
    made.current = { linkId, siteId };
    if (linkId) setShown({ siteId, linkId });
  };
  const close = () => {
    discard();
    onClose();
  };
  const save = async () => {
    const { linkId, siteId } = made.current;
    if (!linkId) return;
    setSaving(true);
    try {
      if (siteId) await sites.save(siteId);
      await links.save(linkId);
      made.current = { linkId: null, siteId: null };
      onSaved();
      onClose();
    } catch {
      // The store showed why; the dialog stays open with what was entered.
    } finally {
      setSaving(false);
    }
  };

  return (
    <ClientModalFrame
      title={t('sites.addSite')}
      closeLabel={t('sites.close')}
      onClose={close}
      widthClass="w-[64rem]"
      testId="add-client-site-modal"
      footer={
        <>
          {shown && (
            <button type="button" className="btn btn-ghost btn-sm" onClick={discard}>
              {t('sites.back')}
            </button>
          )}
          <button type="button" className="btn btn-primary btn-sm" disabled={!shown || saving} onClick={() => void save()}>
            {t('sites.save')}
          </button>
        </>
      }
    >
      {shown ? (
        <PrimarySiteSection
          siteId={shown.siteId}
          siteClientId={shown.linkId}
          title={t('siteTab.site')}
          onAddressIdChange={(addressId) => sites.updateItemLocally(shown.siteId, { AddressId: addressId })}
        />
      ) : (
        <SiteChoice onPick={pick} onCreate={create} />
      )}
    </ClientModalFrame>
  );
}
