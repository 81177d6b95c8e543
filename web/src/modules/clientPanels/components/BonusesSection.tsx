import { Gift, Plus } from 'lucide-react';
import { useMemo } from 'react';
import { useFilteredStore } from '../../../data/hooks/useFilteredStore';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { NumberInput } from '../../../kit/fields/NumberInput';
import { TextInput } from '../../../kit/fields/TextInput';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { useFormContext } from '../../../kit/form/useFormContext';
import { useSheetReadOnly } from '../../../kit/form/useSheetReadOnly';
import { AutoFormGrid } from '../../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../../kit/sheet/FormSection';
import { BonusLineRow } from './BonusLineRow';
import { numberOf } from '../../../utils/numberOf';
import * as coreOps from '../../../core/ops.generated';

export interface BonusesSectionProps {
  /** `QuotationId` or `InvoiceId`. */
  parentField: 'QuotationId' | 'InvoiceId';
  title: string;
  emptyLabel: string;
  showPaidFlags?: boolean;
}

const typeText = (v: unknown) => (typeof v === 'string' ? v : '');

/** The aids and grants of the host document, and its acceptance and financing fields. */
export function BonusesSection({ parentField, title, emptyLabel, showPaidFlags = false }: BonusesSectionProps) {
  const form = useFormContext();
  const hostId = form?.itemId ?? null;
  const readOnly = useSheetReadOnly(form?.isReadOnly);
  const bonuses = getStoreByName('bonus');
  const lines = useFilteredStore(bonuses, parentField, hostId ?? '\u0000');
  const labelOf = useFieldLabeler('bonus');
  const version = useStoreVersion(bonuses);
  const modified = useMemo(() => {
    const originals = bonuses?.run((endpoint) => coreOps.originalItems(endpoint)) ?? {};
    const out = new Set<string>();
    for (const line of lines) {
      const id = String(line.Id);
      const before = originals[id];
      if (bonuses?.isItemCreated(id) || (before && (typeText(before.BonusType) !== typeText(line.BonusType) || numberOf(before.Amount) !== numberOf(line.Amount))))
        out.add(id);
    }
    return out;
    // The marks follow every change of the bonus store.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [lines, version]);
  const add = () => {
    if (hostId) bonuses?.createItemLocally({ [parentField === 'QuotationId' ? 'QuotationId' : 'InvoiceId']: hostId });
  };
  const remove = (id: string) => {
    if (bonuses?.isItemCreated(id)) bonuses.revertCreate(id);
    else bonuses?.markForDeletion(id);
  };
  const actions = readOnly ? [] : [{ icon: <Plus className="h-4 w-4" />, title: coreOps.getEntityLabel('bonus'), disabled: !hostId, onClick: add }];
  return (
    <FormSection title={title} icon={<Gift />} variant="success" actions={actions}>
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2" data-bonuses>
        <div>
          {lines.length === 0 ? (
            <p className="text-sm italic text-base-content/60" data-bonuses-empty>
              {emptyLabel}
            </p>
          ) : (
            <table className="table table-xs">
              <thead>
                <tr>
                  <th>{labelOf('BonusType')}</th>
                  <th>{labelOf('Amount')}</th>
                  <th />
                </tr>
              </thead>
              <tbody>
                {lines.map((line) => (
                  <BonusLineRow key={String(line.Id)} line={line} isReadOnly={readOnly} isModified={modified.has(String(line.Id))} onDelete={() => remove(String(line.Id))} />
                ))}
              </tbody>
            </table>
          )}
        </div>
        <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
          {showPaidFlags
            ? [
                <DatePicker key="ca" field="CeeAcceptanceDate" />,
                <Checkbox key="cp" field="CeePaid" readOnly />,
                <DatePicker key="aa" field="AnahAcceptanceDate" />,
                <Checkbox key="ap" field="AnahPaid" readOnly />,
                <TextInput key="fl" field="FinancingLabel" />,
                <NumberInput key="fa" field="FinancingAmount" decimals={2} suffix="€" />,
                <DatePicker key="fd" field="FinancingAcceptanceDate" />,
                <TextInput key="fr" field="FinancingReference" />,
                <Checkbox key="fp" field="FinancingPaid" readOnly />,
              ]
            : [
                <DatePicker key="ca" field="CeeAcceptanceDate" />,
                <DatePicker key="aa" field="AnahAcceptanceDate" />,
                <TextInput key="fl" field="FinancingLabel" span={2} />,
                <NumberInput key="fa" field="FinancingAmount" decimals={2} suffix="€" />,
                <DatePicker key="fd" field="FinancingAcceptanceDate" />,
                <TextInput key="fr" field="FinancingReference" />,
              ]}
        </AutoFormGrid>
      </div>
    </FormSection>
  );
}
