import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useFilteredStoreByFields } from '../../../data/hooks/useFilteredStoreByFields';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { notify } from '../../../kit/dialogs/notify';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { NumberInput } from '../../../kit/fields/NumberInput';
import type { DropdownOption } from '../../../kit/options/DropdownOption';
import { handleUcaOutcome } from '../../../kit/outcome/handleUcaOutcome';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../../kit/search/TechnicianCombobox';
import { getConfigValue } from '../../../modules/userConfig/state/getConfigValue';
import { saveUserConfiguration } from '../../../modules/userConfig/state/saveUserConfiguration';
import { setConfigValue } from '../../../modules/userConfig/state/setConfigValue';
import { ClientModalFrame } from '../../clients/ClientModalFrame';
import { and, store, text } from '../collectiveShared';
import { setCapacityNumber } from '../campaignCapacities';
import { chosenId } from './chosenId';
import * as coreOps from '../../../modules/collectiveContracts/coreOps';

const SORT_ORDERS = ['0', '1', '2', '3', '4'] as const;
export const DEFAULT_SORT_ORDER = '2';

/** The sort order a choice stands for: an emptied choice counts as the default order. */
export const planningSortOrder = (value: unknown): string => (typeof value === 'string' && value !== '' ? value : DEFAULT_SORT_ORDER);

type Defaults = { sortOrder: string; saturday: boolean; sunday: boolean; confirmed: boolean };

// The saves of the defaults, one after the other: a second change made while the first save of
// a new configuration record is under way must not send that record again.
let saving: Promise<void> = Promise.resolve();

/** Writes one of the dialog's planning defaults into the user's stored object, saved at once. */
export function storePlanningDefault(patch: Partial<Defaults>): Promise<void> {
  setConfigValue('planningDefaults', { ...getConfigValue('planningDefaults'), ...patch });
  saving = saving.then(() => saveUserConfiguration().catch(() => {}));
  return saving;
}

/** The ids of the records a page answer names, as they are cached. */
function recordsOf(endpoint: string, ids: readonly string[]): EntityRecord[] {
  const s = store(endpoint);
  return ids.map((id) => s.getById(id)).filter((r): r is EntityRecord => Boolean(r));
}

/** Loads a list whenever `key` changes; a late answer (newer change, closed dialog) is dropped. */
function useLatestLoad(key: string, load: (() => Promise<string[]>) | null): string[] {
  const [ids, setIds] = useState<string[]>([]);
  const turn = useRef(0);
  useEffect(() => {
    const mine = ++turn.current;
    if (!load) {
      setIds([]);
      return;
    }
    load()
      .then((got) => mine === turn.current && setIds(got))
      .catch(() => mine === turn.current && setIds([]));
    return () => {
      turn.current += 1;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- `key` stands for the load
  }, [key]);
  return ids;
}

/**
 * The one-off planning of a collective contract's campaign: what to plan, with whom, and the
 * campaign's capacity grid (each number saved as it is changed). Computing and creating the
 * appointments is not provided by the server yet: "Calculer" and "Planifier" say so.
 */
export function CollectiveCampaignModal({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation('planningSheet');
  const title = t('generationModals.collectiveTitle');
  const initial = useMemo(() => getConfigValue('planningDefaults'), []);
  const [contractId, setContractId] = useState<string | null>(null);
  const [contractFrom, setContractFrom] = useState('');
  const [contractTo, setContractTo] = useState('');
  const [withNext, setWithNext] = useState(false);
  const [nextFrom, setNextFrom] = useState('');
  const [unitId, setUnitId] = useState<string | null>(null);
  const [residenceId, setResidenceId] = useState<string | null>(null);
  const [typeId, setTypeId] = useState<string | null>(null);
  const [planFrom, setPlanFrom] = useState('');
  const [planTo, setPlanTo] = useState('');
  const [reasonId, setReasonId] = useState<string | null>(null);
  const [passage, setPassage] = useState<number | undefined>(undefined);
  const [mainId, setMainId] = useState<string | null>(null);
  const [support, setSupport] = useState<string[]>([]);
  const [stateId, setStateId] = useState<string | null>(null);
  const [sortOrder, setSortOrder] = useState(initial.sortOrder || DEFAULT_SORT_ORDER);
  const [saturday, setSaturday] = useState(initial.saturday);
  const [sunday, setSunday] = useState(initial.sunday);
  const [confirmed, setConfirmed] = useState(initial.confirmed);

  const campaignIds = useLatestLoad(contractId ?? '', () =>
    store('collectiveContractIntervention')
      .getAll(500, 1, contractId ? and([{ Rule: { CollectiveContractId: contractId } }]) : null)
      .then((a) => a.itemIds),
  );
  const campaigns = useMemo(() => recordsOf('collectiveContractIntervention', campaignIds), [campaignIds]);
  const unitIds = [...new Set(campaigns.map((c) => text(c.ManagementUnitId)).filter((id) => id !== ''))];
  const unitConditions = useMemo(() => [{ Rule: { Id: unitIds.length > 0 ? unitIds.join(',') : 'null' } }], [unitIds.join(',')]); // eslint-disable-line react-hooks/exhaustive-deps
  const target = useMemo(
    () => (typeId ? coreOps.findTargetCampaign(campaigns, typeId, contractId ?? '') : null),
    [campaigns, typeId, contractId],
  );
  const targetId = target ? String(target.Id) : null;
  const capacityIds = useLatestLoad(targetId ?? '', targetId ? () => store('timeSlotCapacity').getAll(500, 1, and([{ Rule: { CollectiveContractInterventionId: targetId } }])).then((a) => a.itemIds) : null);
  // Follows the capacity store, so an edited number shows at once.
  const capacityConditions = useMemo(() => [{ field: 'CollectiveContractInterventionId', value: targetId }], [targetId]);
  const live = useFilteredStoreByFields(store('timeSlotCapacity'), capacityConditions);
  const capacities = useMemo(() => {
    const byId = new Map(live.map((c) => [String(c.Id), c]));
    return capacityIds.map((id) => byId.get(id)).filter((c): c is EntityRecord => Boolean(c));
  }, [live, capacityIds]);
  const perDay = capacities.reduce((sum, c) => sum + (typeof c.NumberToSchedule === 'number' ? c.NumberToSchedule : 0), 0);

  const sortOptions = useMemo<DropdownOption[]>(() => SORT_ORDERS.map((o) => ({ value: o, label: t(`sortOrders.${o}`) })), [t]);
  const canCompute = Boolean(typeId && (residenceId || unitId) && contractFrom && contractTo);
  const canPlan = Boolean(planFrom && planTo && mainId) && perDay > 0;

  const chooseSupport = (ids: unknown[], main: string | null) => setSupport(coreOps.keepSupportTechnicians(ids.map(String), main ?? ''));
  const plan = async () => {
    const question = support.length > 0 ? t('generationModals.confirmNoAvailabilityCheck') : t('generationModals.confirm');
    if (!(await notify.confirm(question, { title }))) return;
    handleUcaOutcome({ outcome: 'not-implemented' }, { label: title });
  };

  return (
    <ClientModalFrame
      title={title}
      closeLabel={t('generationModals.close')}
      onClose={onClose}
      widthClass="w-[52rem]"
      testId="collective-campaign-modal"
      footer={
        <button type="button" className="btn btn-primary btn-sm" disabled={!canPlan} onClick={() => void plan()}>
          {t('generationModals.generate')}
        </button>
      }
    >
      <fieldset className="fieldset mb-3 rounded-box border border-base-300 p-3">
        <legend className="fieldset-legend">{t('generationModals.selection')}</legend>
        <div className="grid grid-cols-3 gap-3">
          <div className="col-span-3">
            <SmartCombobox label={t('generationModals.collectiveContract')} storeName="collectiveContract" labelField="CollectiveContractName" value={contractId} onChange={(v) => setContractId(chosenId(v))} />
          </div>
          <DatePicker label={t('generationModals.contractPeriodStart')} value={contractFrom} onDateChange={setContractFrom} />
          <DatePicker label={t('generationModals.contractPeriodEnd')} value={contractTo} onDateChange={setContractTo} />
          <div className="flex items-end gap-2">
            <Checkbox label={t('generationModals.nextIntervention')} checked={withNext} onChange={setWithNext} />
            <DatePicker label={t('generationModals.nextInterventionDate')} value={nextFrom} onDateChange={setNextFrom} readOnly={!withNext} />
          </div>
          <SmartCombobox label={t('generationModals.managementUnit')} storeName="managementUnit" queryConditions={unitConditions} value={unitId} onChange={(v) => setUnitId(chosenId(v))} />
          <SmartCombobox label={t('generationModals.residence')} storeName="residence" labelField="Name" value={residenceId} onChange={(v) => setResidenceId(chosenId(v))} />
          <SmartCombobox label={t('generationModals.interventionType')} storeName="interventionType" value={typeId} onChange={(v) => setTypeId(chosenId(v))} />
        </div>
        <div className="mt-3 flex items-center gap-3">
          <button type="button" className="btn btn-sm" disabled={!canCompute} onClick={() => handleUcaOutcome({ outcome: 'not-implemented' }, { label: t('generationModals.compute') })}>
            {t('generationModals.compute')}
          </button>
          <span className="text-sm opacity-70">{t('generationModals.toPlan')}</span>
        </div>
      </fieldset>
      <fieldset className="fieldset rounded-box border border-base-300 p-3">
        <legend className="fieldset-legend">{t('generationModals.planning')}</legend>
        <div className="grid grid-cols-2 gap-4">
          <div className="grid grid-cols-2 content-start gap-3">
            <DatePicker label={t('generationModals.planifStart')} value={planFrom} onDateChange={setPlanFrom} />
            <DatePicker label={t('generationModals.planifEnd')} value={planTo} onDateChange={setPlanTo} />
            <SmartCombobox label={t('generationModals.reason')} storeName="interventionReason" value={reasonId} onChange={(v) => setReasonId(chosenId(v))} />
            <NumberInput label={t('generationModals.passageNumber')} value={passage} onChange={(v) => setPassage(typeof v === 'number' ? v : undefined)} />
            <div className="col-span-2">
              <TechnicianCombobox
                label={t('generationModals.mainTechnician')}
                value={mainId}
                allowClear={false}
                onChange={(v) => {
                  const main = chosenId(v);
                  setMainId(main);
                  chooseSupport(support, main);
                }}
              />
            </div>
            <div className="col-span-2" data-support-technicians>
              <SmartCombobox
                label={t('generationModals.supportTechnicians')}
                storeName="technician"
                multiSelect
                values={support}
                onValuesChange={(ids) => chooseSupport(ids, mainId)}
                readOnly={!mainId}
              />
            </div>
            <SmartCombobox label={t('generationModals.appointmentState')} storeName="appointmentState" value={stateId} onChange={(v) => setStateId(chosenId(v))} />
            <SmartCombobox
              label={t('generationModals.sortOrder')}
              options={sortOptions}
              value={sortOrder}
              allowClear={false}
              onChange={(v) => {
                const next = planningSortOrder(v);
                setSortOrder(next);
                void storePlanningDefault({ sortOrder: next });
              }}
            />
            <Checkbox label={t('generationModals.saturday')} checked={saturday} onChange={(v) => (setSaturday(v), void storePlanningDefault({ saturday: v }))} />
            <Checkbox label={t('generationModals.sunday')} checked={sunday} onChange={(v) => (setSunday(v), void storePlanningDefault({ sunday: v }))} />
            <Checkbox label={t('generationModals.confirmed')} checked={confirmed} onChange={(v) => (setConfirmed(v), void storePlanningDefault({ confirmed: v }))} />
          </div>
          <div>
            <p className="mb-2 text-sm font-semibold">
              {t('capacities.perDay')} {perDay > 0 ? <span data-capacity-total>{perDay}</span> : null}
            </p>
            <div className="max-h-[18rem] overflow-y-auto" data-campaign-capacities>
              {!target ? (
                <p className="text-sm opacity-60">{t('generationModals.noTargetConfig')}</p>
              ) : capacities.length === 0 ? (
                <p className="text-sm opacity-60">{t('capacities.empty')}</p>
              ) : (
                capacities.map((c) => (
                  <label key={String(c.Id)} className="flex items-center gap-2 py-1 text-sm" data-capacity={text(c.Label)}>
                    <span className="flex-1">{text(c.Label)}</span>
                    <span className="w-20">
                      <NumberInput value={typeof c.NumberToSchedule === 'number' ? c.NumberToSchedule : 0} onChange={(v) => void setCapacityNumber(String(c.Id), v)} inputSize="xs" />
                    </span>
                  </label>
                ))
              )}
            </div>
          </div>
        </div>
      </fieldset>
    </ClientModalFrame>
  );
}
