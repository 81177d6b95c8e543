import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { EntityLabel } from '../../../kit/search/EntityLabel';
import { openSheet } from '../../tabs/hooks/useTabNavigation';
import { cardAmount, cardDate } from '../utils/cardText';
import { CardField, CardFields } from './CardField';
import { clickableCard } from './clickableCard';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

/** A contract of the client at the site; opens the client's sheet on its contracts. */
export function ContractCard({ contract }: { contract: EntityRecord }) {
  const { t } = useTranslation('clientSheet');
  const open = () => {
    const link = getStoreByName('siteClient')?.getById(textOf(contract.SiteClientId) ?? '');
    const clientId = textOf(link?.ClientId);
    if (clientId) void openSheet('client', clientId, { initialTab: 'contrats' });
  };
  const groupId = textOf(contract.ContractGroupId);
  return (
    <div
      className="flex cursor-pointer flex-col gap-1 rounded-md border border-base-300 bg-base-100 p-2 hover:bg-base-200 focus:outline focus:outline-primary"
      data-card="contract"
      data-card-id={String(contract.Id)}
      {...clickableCard(t('infoPanel.cards.openContract'), open)}
    >
      <div className="flex flex-wrap items-center gap-2 text-sm">
        {contract.Active === true ? (
          <span className="text-success">● {t('infoPanel.cards.active')}</span>
        ) : (
          <span className="text-base-content/60">○ {t('infoPanel.cards.inactive')}</span>
        )}
        <span className="font-semibold">{textOf(contract.ContractNumber) ?? '—'}</span>
        <span className="badge badge-sm">
          <EntityLabel storeName="contractType" id={textOf(contract.ContractTypeId)} labelField="Label" />
        </span>
        {groupId && <EntityLabel storeName="contractGroup" id={groupId} labelField="Label" className="italic" />}
        <span className="ml-auto font-mono">{cardAmount(contract.AmountIncludingTax)}</span>
      </div>
      <CardFields>
        {[
          <CardField key="s" label={t('infoPanel.cards.subscription')} value={cardDate(contract.SubscriptionDate)} mono />,
          <CardField key="d" label={t('infoPanel.cards.deadline')} value={cardDate(contract.Deadline)} mono />,
          <CardField key="p" label={t('infoPanel.cards.plannedMaintenance')} value={cardDate(contract.MaintenancePlanningDate)} mono />,
        ]}
      </CardFields>
      <CardFields>
        {[
          <CardField key="l" label={t('infoPanel.cards.lastMaintenance')} value={cardDate(contract.LastMaintenance)} mono />,
          <CardField key="n" label={t('infoPanel.cards.nextMaintenance')} value={cardDate(contract.NextMaintenance)} mono />,
          <CardField key="i" label={t('infoPanel.cards.lastIntervention')} value={cardDate(contract.LastInterventionDate)} mono />,
        ]}
      </CardFields>
      <div className="flex flex-wrap items-center gap-2 text-xs">
        {contract.MaintenanceDone === true && <span className="badge badge-success badge-sm">{t('infoPanel.cards.maintenanceDone')}</span>}
        {contract.InvoicedMaintenance === true && <span className="badge badge-info badge-sm">{t('infoPanel.cards.invoiced')}</span>}
        <CardField label={t('infoPanel.cards.payment')} value={cardDate(contract.ContractPaymentDate)} mono />
      </div>
    </div>
  );
}
