import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { parseDateInput } from '../../kit/dates/parseDateInput';
import { SiteCombobox } from '../../modules/sites/components/SiteCombobox';
import { ClientModalFrame } from './ClientModalFrame';
import * as coreOps from '../../modules/clientPanels/coreOps';

const text = (v: unknown) => (v === null || v === undefined ? '' : String(v));
const shown = (iso: string) => (iso ? formatDateFr(parseDateInput(iso)) || iso : '—');

/** The device's open placement when the popup opens: the first cached one without an exit date. */
function currentPlacement(deviceId: string): EntityRecord | null {
  const open = getStoreByName('siteDevice')!
    .getItems()
    .find((p) => p.DeviceId === deviceId && (p.ExitDate === null || p.ExitDate === undefined || p.ExitDate === ''));
  return open ?? null;
}

/**
 * Moves a device to another site: its open placement closes today, a new one opens today at
 * the target and the device follows; or only closes the placement ("Rendre inactif"). Every
 * change stays local until the sheet is saved.
 */
export function MoveDeviceSitePopup({ deviceId, onClose }: { deviceId: string; onClose: () => void }) {
  const { t } = useTranslation('clientSheet');
  const [today] = useState(() => coreOps.todayIso());
  const [placement] = useState(() => currentPlacement(deviceId));
  const [target, setTarget] = useState<string | null>(null);
  const currentSiteId = placement ? text(placement.SiteId) : '';
  const site = currentSiteId ? getStoreByName('site')!.getById(currentSiteId) : undefined;
  const siteName = site && text(site.Name) !== '' ? text(site.Name) : currentSiteId ? `Site ${currentSiteId}` : '—';
  const placements = getStoreByName('siteDevice')!;

  const close = () => {
    if (!placement) return;
    placements.updateItemLocally(String(placement.Id), { ExitDate: today });
    onClose();
  };
  const move = () => {
    if (!placement || !target || target === currentSiteId) return;
    placements.updateItemLocally(String(placement.Id), { ExitDate: today });
    placements.createItemLocally({ DeviceId: deviceId, SiteId: target, EntryDate: today, ExitDate: null });
    getStoreByName('device')!.updateItemLocally(deviceId, { SiteId: target });
    onClose();
  };
  const dates = (entry: string, exit: string, exitTone: string, entryTone = '') => (
    <div className="flex flex-col gap-1 text-sm">
      <div>
        <span className="opacity-60">{t('parc.entryDate')} : </span>
        <span className={entryTone}>{entry}</span>
      </div>
      <div>
        <span className="opacity-60">{t('parc.exitDate')} : </span>
        <span className={exitTone}>{exit}</span>
      </div>
    </div>
  );

  return (
    <ClientModalFrame
      title={t('parc.moveDevice')}
      closeLabel={t('parc.cancel')}
      onClose={onClose}
      widthClass="w-[44rem]"
      testId="move-device-site"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('parc.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!target || target === currentSiteId} onClick={move}>
            {t('parc.move')}
          </button>
        </>
      }
    >
      <div className="grid grid-cols-2 gap-4">
        <div className="flex flex-col gap-2 rounded-lg border border-base-300 p-3" data-move-panel="current">
          <h4 className="font-semibold">{t('parc.currentSite')}</h4>
          <div className="font-bold">{siteName}</div>
          {dates(shown(placement ? text(placement.EntryDate) : ''), shown(today), 'text-error')}
          <button type="button" className="btn btn-warning btn-outline btn-sm mt-2" disabled={!placement} onClick={close}>
            {t('parc.deactivate')}
          </button>
        </div>
        <div className="flex flex-col gap-2 rounded-lg border border-base-300 p-3" data-move-panel="target">
          <h4 className="font-semibold">{t('parc.targetSite')}</h4>
          <SiteCombobox placeholder={t('parc.selectSite')} value={target} onChange={(v) => setTarget(typeof v === 'string' && v !== '' ? v : null)} />
          {dates(shown(today), '—', '', 'text-success')}
        </div>
      </div>
    </ClientModalFrame>
  );
}
