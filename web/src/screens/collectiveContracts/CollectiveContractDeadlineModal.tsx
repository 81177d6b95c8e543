import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { DatePicker } from '../../kit/dates/DatePicker';
import { NumberInput } from '../../kit/fields/NumberInput';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { useFieldAccess } from '../../kit/form/useFieldAccess';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { NS } from './collectiveShared';
import { numberOf } from '../../utils/numberOf';

/** The seven values the dialog edits, exactly. */
export interface DeadlineValues {
  Deadline: string | null;
  StartDate: string | null;
  EndDate: string | null;
  InitialPrice: number | null;
  AnnualPrice: number | null;
  Quantity: number | null;
  ReviewedPrice: number | null;
}

export interface CollectiveContractDeadlineModalProps {
  isOpen: boolean;
  /** The deadline edited, or null for a new one. */
  initial: EntityRecord | null;
  serviceAnnualPrice: number | null;
  onConfirm: (values: DeadlineValues) => void;
  onClose: () => void;
}

const dateOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

function valuesOf(initial: EntityRecord | null, annual: number | null): DeadlineValues {
  if (!initial) return { Deadline: null, StartDate: null, EndDate: null, InitialPrice: null, AnnualPrice: annual, Quantity: null, ReviewedPrice: null };
  return {
    Deadline: dateOf(initial.Deadline),
    StartDate: dateOf(initial.StartDate),
    EndDate: dateOf(initial.EndDate),
    InitialPrice: numberOf(initial.InitialPrice, null),
    AnnualPrice: numberOf(initial.AnnualPrice, null),
    Quantity: numberOf(initial.Quantity, null),
    ReviewedPrice: numberOf(initial.ReviewedPrice, null),
  };
}

export function CollectiveContractDeadlineModal(props: CollectiveContractDeadlineModalProps) {
  if (!props.isOpen) return null;
  return <DeadlineDialog {...props} />;
}

/** Mounted for one opening: its form starts from the deadline given. */
function DeadlineDialog({ initial, serviceAnnualPrice, onConfirm, onClose }: CollectiveContractDeadlineModalProps) {
  const { t } = useTranslation(NS);
  const label = useFieldLabeler('collectiveContractDeadline');
  const [values, setValues] = useState<DeadlineValues>(() => valuesOf(initial, serviceAnnualPrice));
  const creating = initial === null;
  const access = useFieldAccess('collectiveContractDeadline', 'Deadline', initial ? String(initial.Id) : undefined);
  // An invoiced deadline is frozen by its locks: shown, never changed.
  const readOnly = !creating && access.level !== AccessLevel.Modify;
  const set = (patch: Partial<DeadlineValues>) => setValues((v) => ({ ...v, ...patch }));
  const date = (v: string) => (v === '' ? null : v);
  const canConfirm = !readOnly && Boolean(values.Deadline && values.StartDate && values.EndDate);
  return (
    <ClientModalFrame
      title={creating ? t('deadlines.modalTitleNew') : t('deadlines.modalTitleEdit')}
      closeLabel={t('common.cancel')}
      onClose={onClose}
      testId="collective-deadline-modal"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!canConfirm} onClick={() => onConfirm(values)}>
            {t('common.validate')}
          </button>
        </>
      }
    >
      {readOnly && (
        <div role="alert" className="alert alert-warning mb-3 py-2 text-sm" data-deadline-invoiced>
          {t('deadlines.invoicedLock')}
        </div>
      )}
      <div className="grid grid-cols-3 gap-3">
        <DatePicker label={label('Deadline')} value={values.Deadline ?? ''} onDateChange={(v) => set({ Deadline: date(v) })} readOnly={readOnly} />
        <DatePicker label={label('StartDate')} value={values.StartDate ?? ''} onDateChange={(v) => set({ StartDate: date(v) })} readOnly={readOnly} />
        <DatePicker label={label('EndDate')} value={values.EndDate ?? ''} onDateChange={(v) => set({ EndDate: date(v) })} readOnly={readOnly} />
        <NumberInput
          label={label('InitialPrice')}
          value={values.InitialPrice ?? undefined}
          // A new deadline's reviewed price follows its initial price.
          onChange={(v) => set(creating ? { InitialPrice: numberOf(v, null), ReviewedPrice: numberOf(v, null) } : { InitialPrice: numberOf(v, null) })}
          readOnly={readOnly}
        />
        <NumberInput label={label('AnnualPrice')} value={values.AnnualPrice ?? undefined} onChange={(v) => set({ AnnualPrice: numberOf(v, null) })} decimals={4} readOnly={readOnly} />
        <NumberInput label={label('Quantity')} value={values.Quantity ?? undefined} onChange={(v) => set({ Quantity: numberOf(v, null) })} readOnly={readOnly} />
        <NumberInput label={label('ReviewedPrice')} value={values.ReviewedPrice ?? undefined} onChange={(v) => set({ ReviewedPrice: numberOf(v, null) })} decimals={4} readOnly={readOnly} />
      </div>
    </ClientModalFrame>
  );
}
