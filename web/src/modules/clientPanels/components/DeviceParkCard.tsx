import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { EntityLabel } from '../../../kit/search/EntityLabel';
import { openSheet } from '../../tabs/hooks/useTabNavigation';
import { cardAmount, cardDate } from '../utils/cardText';
import { CardField, CardFields } from './CardField';
import { clickableCard } from './clickableCard';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const set = (v: unknown) => v !== null && v !== undefined && v !== '';

/** A device on the site; opens the device's sheet. */
export function DeviceParkCard({ device }: { device: EntityRecord }) {
  const { t } = useTranslation('clientSheet');
  const id = textOf(device.Id);
  const fluid = useStoreItem(getStoreByName('fluid'), textOf(device.FluidId));
  const installer = useStoreItem(getStoreByName('installer'), textOf(device.InstallerId));
  const tariff = useStoreItem(getStoreByName('tariff'), textOf(device.TariffId));
  const fluidCode = textOf(fluid?.Code);
  const installerName = textOf(installer?.Name);
  const tariffLabel = textOf(tariff?.Label);
  const open = () => {
    if (id) void openSheet('device', id);
  };
  return (
    <div
      className="flex cursor-pointer flex-col gap-1 rounded-md border border-base-300 bg-base-100 p-2 hover:bg-base-200 focus:outline focus:outline-primary"
      data-card="device"
      data-card-id={id ?? ''}
      {...clickableCard(t('infoPanel.cards.openDevice'), open)}
    >
      <div className="flex flex-wrap items-center gap-2 text-sm">
        <EntityLabel storeName="deviceBrand" id={textOf(device.DeviceBrandId)} labelField="Label" className="font-semibold" />
        {textOf(device.DeviceTypeId) && <EntityLabel storeName="deviceType" id={textOf(device.DeviceTypeId)} labelField="Label" />}
        {textOf(device.DeviceCategoryId) && <EntityLabel storeName="deviceCategory" id={textOf(device.DeviceCategoryId)} labelField="Label" className="italic" />}
        {device.UnderActiveContract === true && <span className="badge badge-success badge-sm">✓ {t('infoPanel.cards.underContract')}</span>}
        {device.Obsolete === true && <span className="badge badge-warning badge-sm">{t('infoPanel.cards.obsolete')}</span>}
      </div>
      <CardFields>
        {[
          <CardField key="e" label={t('infoPanel.cards.energy')} value={<EntityLabel storeName="deviceEnergy" id={textOf(device.DeviceEnergyId)} labelField="Label" />} />,
          <CardField key="p" label={t('infoPanel.cards.power')} value={set(device.Power) ? String(device.Power) : '—'} />,
          fluidCode ? <CardField key="f" label={t('infoPanel.cards.fluid')} value={fluidCode} /> : null,
          set(device.Load) ? <CardField key="l" label={t('infoPanel.cards.load')} value={String(device.Load)} /> : null,
        ]}
      </CardFields>
      {(set(device.Location) || set(device.SerialNumber) || installerName) && (
        <CardFields>
          {[
            set(device.Location) ? <CardField key="loc" label={t('infoPanel.cards.location')} value={String(device.Location)} /> : null,
            set(device.SerialNumber) ? <CardField key="sn" label={t('infoPanel.cards.serialNumber')} value={String(device.SerialNumber)} /> : null,
            installerName ? <CardField key="in" label={t('infoPanel.cards.installer')} value={installerName} /> : null,
          ]}
        </CardFields>
      )}
      <CardFields>
        {[
          <CardField key="c" label={t('infoPanel.cards.commissioning')} value={cardDate(device.CommissioningDate)} mono />,
          <CardField key="g" label={t('infoPanel.cards.guaranteeEnd')} value={cardDate(device.EndGuaranteeDate)} mono />,
          <CardField key="m" label={t('infoPanel.cards.lastMaintenanceShort')} value={cardDate(device.LastMaintenanceDate)} mono />,
        ]}
      </CardFields>
      {(tariffLabel || set(device.NetPrice)) && (
        <CardFields>
          {[
            tariffLabel ? <CardField key="t" label={t('infoPanel.cards.tariff')} value={tariffLabel} /> : null,
            <CardField key="n" label={t('infoPanel.cards.netPrice')} value={cardAmount(device.NetPrice)} mono />,
          ]}
        </CardFields>
      )}
    </div>
  );
}
