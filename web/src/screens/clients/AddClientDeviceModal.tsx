import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SiteCombobox } from '../../modules/sites/components/SiteCombobox';
import { ClientModalFrame } from './ClientModalFrame';
import * as coreOps from '../../modules/clientPanels/coreOps';

export interface AddClientDeviceModalProps {
  defaultSiteId: string | null;
  /** The sites offered; empty offers every site. */
  siteIds: readonly string[];
  onConfirm: (siteId: string) => void;
  onClose: () => void;
}

/** Asks at which site a new device of the client's park goes. */
export function AddClientDeviceModal({ defaultSiteId, siteIds, onConfirm, onClose }: AddClientDeviceModalProps) {
  const { t } = useTranslation('clientSheet');
  const [siteId, setSiteId] = useState<string | null>(defaultSiteId);
  const idsKey = siteIds.join(',');
  // No site ids: no condition at all (a null condition would switch the search off).
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the key stands for the ids
  const conditions = useMemo(() => (siteIds.length > 0 ? [coreOps.ruleIn('Id', [...siteIds])] : undefined), [idsKey]);
  return (
    <ClientModalFrame
      title={t('parc.addDevice')}
      closeLabel={t('parc.cancel')}
      onClose={onClose}
      widthClass="w-[28rem]"
      testId="add-client-device"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('parc.cancel')}
          </button>
          <button
            type="button"
            className="btn btn-primary btn-sm"
            disabled={!siteId}
            onClick={() => {
              if (!siteId) return;
              onConfirm(siteId);
              onClose();
            }}
          >
            {t('parc.create')}
          </button>
        </>
      }
    >
      <SiteCombobox
        label={t('parc.selectSite')}
        placeholder={t('parc.selectSite')}
        value={siteId}
        queryConditions={conditions}
        onChange={(v) => setSiteId(typeof v === 'string' && v !== '' ? v : null)}
      />
    </ClientModalFrame>
  );
}
