import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { toLocalIsoDateTime } from '../../kit/dates/toLocalIsoDateTime';
import { notify } from '../../kit/dialogs/notify';
import { ClientCombobox } from '../../kit/search/ClientCombobox';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { SiteClientFormSections } from '../clients/SiteClientFormSections';
import * as coreOps from '../../modules/installedBase/coreOps';

export interface AddClientToSiteModalProps {
  siteId: string;
  onClose: () => void;
  onSaved: () => void;
}

/**
 * Attaches a client to the site: the link it makes stays local until "Enregistrer", and is
 * dropped on another choice or on closing. A client still linked to the site is refused.
 */
export function AddClientToSiteModal({ siteId, onClose, onSaved }: AddClientToSiteModalProps) {
  const { t } = useTranslation('siteSheet');
  const links = getStoreByName('siteClient')!;
  const made = useRef<string | null>(null);
  const [clientId, setClientId] = useState<string | null>(null);
  const [linkId, setLinkId] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const discard = () => {
    const id = made.current;
    if (id && links.isItemCreated(id)) links.revertCreate(id);
    made.current = null;
    setLinkId(null);
  };
  const choose = (value: unknown) => {
    discard();
    const chosen = typeof value === 'string' && value !== '' ? value : null;
    setClientId(chosen);
    if (!chosen) return;
    const now = toLocalIsoDateTime(new Date());
    if (coreOps.hasCurrentSiteLink([...links.getItems()], chosen, siteId, now)) {
      notify.warning(t('clients.addClientDuplicate'), t('clients.addClient'));
      return;
    }
    const id = links.createItemLocally({ ClientId: chosen, SiteId: siteId });
    made.current = id;
    setLinkId(id);
  };
  const close = () => {
    discard();
    onClose();
  };
  const save = async () => {
    const id = made.current;
    if (!id) return;
    setSaving(true);
    try {
      await links.save(id);
      if (links.isItemCreated(id)) return;
      made.current = null;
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
      title={t('clients.addClient')}
      closeLabel={t('clients.close')}
      onClose={close}
      widthClass="w-[min(90vw,900px)] !max-h-[85vh]"
      testId="add-client-to-site-modal"
      footer={
        <button type="button" className="btn btn-primary btn-sm" disabled={!linkId || saving} onClick={() => void save()} data-save-link>
          {t('clients.addClientSave')}
        </button>
      }
    >
      <div className="flex flex-col gap-3">
        <ClientCombobox label={t('clients.assignExisting')} placeholder={t('clients.searchPlaceholder')} value={clientId} onChange={choose} />
        {linkId && (
          <SiteClientFormSections
            siteClientId={linkId}
            labels={{
              roleTitle: t('clientDrawer.role'),
              coverageTitle: t('clientDrawer.coverage'),
              datesTitle: t('clientDrawer.dates'),
              maintenance: t('clientDrawer.maintenance'),
              repair: t('clientDrawer.repair'),
            }}
          />
        )}
      </div>
    </ClientModalFrame>
  );
}
