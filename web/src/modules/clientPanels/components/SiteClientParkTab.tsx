import { useCallback, useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useScopedItems } from '../../../data/hooks/useScopedItems';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { DeviceParkCard } from './DeviceParkCard';
import * as coreOps from '../../../core/ops.generated';

const RELATIONS = ['device', 'device.deviceBrand', 'device.deviceType', 'device.deviceCategory', 'device.deviceEnergy', 'device.fluid', 'device.installer', 'device.tariff'];

/** The devices present on the client's site (those that left it excluded), as cards. */
export function SiteClientParkTab({ siteClientId }: { siteClientId: string | null | undefined }) {
  const { t } = useTranslation('clientSheet');
  const link = useStoreItem(getStoreByName('siteClient'), siteClientId || null);
  const siteId = typeof link?.SiteId === 'string' && link.SiteId !== '' ? link.SiteId : null;
  const siteDevices = getStoreByName('siteDevice');
  useEffect(() => {
    if (siteId) void siteDevices?.getAll(500, 1, { Operator: 'AND', Conditions: [{ Rule: { SiteId: siteId } }] }, RELATIONS);
  }, [siteId, siteDevices]);
  const version = useStoreVersion(siteDevices);
  const ids = useMemo(
    () => (siteId ? coreOps.siteParkDeviceIds(siteId) : []),
    // The list follows the cached site devices.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [siteId, version],
  );
  const createdHere = useCallback((d: EntityRecord) => siteId !== null && d.SiteId === siteId, [siteId]);
  const devices = useScopedItems(getStoreByName('device'), ids, createdHere);
  if (!siteClientId) return <p className="p-2 text-sm text-base-content/70">{t('infoPanel.cards.noSiteClientPark')}</p>;
  if (devices.length === 0) return <p className="p-2 text-sm text-base-content/70">{t('infoPanel.cards.noDevices')}</p>;
  return (
    <div className="grid grid-cols-1 gap-2 p-1 sm:grid-cols-2" data-cards="park">
      {devices.map((d) => (
        <DeviceParkCard key={String(d.Id)} device={d} />
      ))}
    </div>
  );
}
