import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useFilteredStore } from '../../../data/hooks/useFilteredStore';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { useEntityRelations } from '../../../data/relations/useEntityRelations';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { EntityLabel } from '../../../kit/search/EntityLabel';
import { useInformingQuotationState } from '../hooks/useInformingQuotationState';
import { cardAmount } from '../utils/cardText';

const NO_RELATIONS: readonly string[] = [];
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const shown = (v: unknown) => (v === null || v === undefined || v === '' ? '-' : String(v));

function Block({ title, children }: { title: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-0.5" data-info-block>
      <h4 className="text-[0.65rem] font-semibold uppercase tracking-wide text-base-content/60">{title}</h4>
      <div className="flex flex-col gap-0.5 text-xs">{children}</div>
    </div>
  );
}

function Line({ label, value, className = '' }: { label: string; value: ReactNode; className?: string }) {
  return (
    <div className="flex gap-1">
      <span className="text-base-content/60">{label}</span>
      <span className={className}>{value}</span>
    </div>
  );
}

/** The client at a site in a few small blocks: address, reference and balance, phones, mail, alerts. */
export function SiteClientInfoTab({ siteClientId }: { siteClientId: string | null | undefined }) {
  const { t } = useTranslation('clientSheet');
  const id = textOf(siteClientId);
  useEntityRelations('siteClient', id, { relations: NO_RELATIONS });
  const link = useStoreItem(getStoreByName('siteClient'), id);
  const clientId = textOf(link?.ClientId);
  const client = useStoreItem(getStoreByName('client'), clientId);
  const site = useStoreItem(getStoreByName('site'), textOf(link?.SiteId));
  const address = useStoreItem(getStoreByName('address'), textOf(site?.AddressId));
  const anomalies = useFilteredStore(getStoreByName('anomaly'), 'ClientId', clientId ?? '\u0000');
  const informing = useInformingQuotationState(clientId);
  if (!id) return <p className="p-2 text-sm text-base-content/70">{t('infoPanel.info.empty')}</p>;

  const untreated = anomalies.filter((a: EntityRecord) => a.Processed !== true);
  const tariffTypeId = textOf(client?.ArticleTariffTypeId);
  const areaId = textOf(address?.GeographicalAreaId);
  const balance = client?.Balance;
  const hasBalance = typeof balance === 'number';
  const information = textOf(client?.Information);
  return (
    <div className="grid grid-cols-2 gap-3 p-1" data-site-client-info>
      <Block title={t('infoPanel.info.address')}>
        {address ? (
          <>
            {textOf(address.Address1) && <span>{String(address.Address1)}</span>}
            {textOf(address.AdditionalAddress) && <span>{String(address.AdditionalAddress)}</span>}
            <span>
              <b>{textOf(address.Zip) ?? ''}</b> {textOf(address.City) ?? ''}
            </span>
            {areaId && <EntityLabel storeName="geographicalArea" id={areaId} labelField="Label" className="italic" />}
          </>
        ) : (
          <span>-</span>
        )}
      </Block>
      <Block title={t('infoPanel.info.reference')}>
        <Line label={t('infoPanel.info.referenceLine')} value={shown(client?.Reference)} />
        <Line
          label={t('infoPanel.info.balance')}
          value={hasBalance ? cardAmount(balance) : '-'}
          className={hasBalance ? (balance >= 0 ? 'font-mono text-success' : 'font-mono text-error') : ''}
        />
        {tariffTypeId && (
          <span className="badge badge-warning badge-sm">
            <EntityLabel storeName="articleTariffType" id={tariffTypeId} labelField="Label" />
          </span>
        )}
      </Block>
      <Block title={t('infoPanel.info.phone')}>
        <Line label={t('infoPanel.info.homePhone')} value={shown(client?.HomePhone)} />
        <Line label={t('infoPanel.info.officePhone')} value={shown(client?.OfficePhone)} />
        <Line label={t('infoPanel.info.mobilePhone')} value={shown(client?.MobilePhone)} />
        <Line label={t('infoPanel.info.secondMobilePhone')} value={shown(client?.SecondMobilePhone)} />
      </Block>
      <Block title={t('infoPanel.info.mail')}>
        <Line label={t('infoPanel.info.email')} value={shown(client?.Email)} />
        {untreated.length > 0 && (
          <span className="font-semibold text-error" data-untreated-anomalies title={untreated.map((a) => String(a.Description ?? '')).join('\n')}>
            {t('infoPanel.info.untreatedAnomalies', { count: untreated.length })}
          </span>
        )}
        {informing && (
          <span className="font-semibold text-warning" data-informing-quotation>
            {t('badges.informingQuotation', { state: informing })}
          </span>
        )}
      </Block>
      {information && (
        <p className="col-span-2 line-clamp-2 text-xs text-warning" title={information} data-client-information>
          {information}
        </p>
      )}
    </div>
  );
}
