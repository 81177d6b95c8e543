import { Play, TrendingUp } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStoreByFields } from '../../data/hooks/useFilteredStoreByFields';
import { DatePicker } from '../../kit/dates/DatePicker';
import { notify } from '../../kit/dialogs/notify';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { CampaignListPanel } from './CampaignListPanel';
import { ct, NS, postCollectiveAction, saveContract, segment, store } from './collectiveShared';

const ROUNDS: DropdownOption[] = [
  { value: 0, label: '1' },
  { value: 1, label: '0.1' },
  { value: 2, label: '0.01' },
];

/** A rise with four decimals and " %" ("2,5000 %"). */
export const increaseText = (v: unknown) => (typeof v === 'number' ? `${v.toLocaleString('fr-FR', { minimumFractionDigits: 4, maximumFractionDigits: 4 })} %` : '');

/** Asks, saves the contract, then has the server apply the campaigns not applied yet. */
export async function applyCollectiveContractPriceUpdates(contractId: string): Promise<void> {
  const label = ct('updateCampaigns.apply');
  if (!(await notify.confirm(ct('updateCampaigns.applyConfirm'), { title: label }))) return;
  await saveContract(contractId);
  await postCollectiveAction(`collectiveContract/${segment(contractId)}/apply-price-updates`, undefined, label, ct('updateCampaigns.applyDone'));
}

export function UpdateCampaignsPanel({ entityId }: { entityId: string }) {
  const { t } = useTranslation(NS);
  const conditions = useMemo(() => [{ field: 'CollectiveContractId', value: entityId }], [entityId]);
  const campaigns = useFilteredStoreByFields(store('collectiveContractUpdateArticle'), conditions);
  const describe = (r: EntityRecord) => (
    <>
      <span className="font-mono">{increaseText(r.CostRise)}</span>
      {r.ApplicationDate ? <span className="badge badge-success badge-xs ml-1">{t('updateCampaigns.applied')}</span> : null}
    </>
  );
  return (
    <FormSection
      title={t('updateCampaigns.title')}
      icon={<TrendingUp className="size-4" aria-hidden />}
      variant="info"
      actions={[{ icon: <Play className="size-4" aria-hidden />, label: t('updateCampaigns.apply'), title: t('updateCampaigns.apply'), disabled: campaigns.length === 0, onClick: () => void applyCollectiveContractPriceUpdates(entityId) }]}
    >
      <CampaignListPanel
        entity="collectiveContractUpdateArticle"
        contractId={entityId}
        describe={describe}
        addLabel={t('updateCampaigns.add')}
        deleteLabel={t('updateCampaigns.delete')}
        emptyLabel={t('updateCampaigns.empty')}
        form={
          <AutoFormGrid minItemWidth={140} maxColumns={3} gap={12}>
            <DatePicker field="Date" />
            <NumberInput field="CostRise" decimals={4} suffix="%" />
            <SmartCombobox field="Round" options={ROUNDS} />
            <Checkbox field="OnInitialPrice" />
            <DatePicker field="ApplicationDate" />
            <TextArea field="Comment" rows={2} span={3} />
          </AutoFormGrid>
        }
      />
    </FormSection>
  );
}

export function UpdateCampaignsModal({ isOpen, entityId, onClose }: { isOpen: boolean; entityId: string; onClose: () => void }) {
  const { t } = useTranslation(NS);
  if (!isOpen) return null;
  return (
    <ClientModalFrame title={t('updateCampaigns.title')} closeLabel={t('common.cancel')} onClose={onClose} widthClass="w-[60rem]" testId="update-campaigns-modal" footer={
      <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
        {t('common.cancel')}
      </button>
    }>
      <UpdateCampaignsPanel entityId={entityId} />
    </ClientModalFrame>
  );
}
