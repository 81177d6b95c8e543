import { Trash2 } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreCache } from '../../../data/hooks/useStoreCache';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { NumberInput } from '../../../kit/fields/NumberInput';
import { OptionLines } from '../../../kit/search/OptionLines';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { formatMoney } from '../../../utils/formatMoney';

export interface BonusLineRowProps {
  line: EntityRecord;
  isReadOnly: boolean;
  isModified: boolean;
  onDelete: () => void;
}

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

/** One aid of a document: the aid chosen by its label, its amount and a delete button. */
export function BonusLineRow({ line, isReadOnly, isModified, onDelete }: BonusLineRowProps) {
  const { i18n } = useTranslation();
  const bonuses = getStoreByName('bonus');
  const aids = useStoreCache(getStoreByName('aid'));
  const id = String(line.Id);
  const deleted = bonuses?.isItemDeleted(id) === true;
  const bonusType = textOf(line.BonusType);
  // The stored text names the aid; an aid renamed since keeps the text as placeholder.
  const chosen = useMemo(() => (bonusType ? (aids.find((a) => a.Label === bonusType) ?? null) : null), [aids, bonusType]);
  const write = (updates: Record<string, unknown>) => bonuses?.updateItemLocally(id, updates);
  return (
    <tr className={deleted ? 'line-through opacity-50' : ''} data-bonus-line={id} data-modified={isModified ? 'true' : undefined}>
      <td className="min-w-[10rem]">
        <SmartCombobox
          storeName="aid"
          labelField="Label"
          searchFields={['Label']}
          inputSize="xs"
          value={chosen ? chosen.Id : null}
          placeholder={bonusType ?? undefined}
          readOnly={isReadOnly || deleted}
          isModified={isModified}
          onChange={(value) => {
            const aid = typeof value === 'string' ? getStoreByName('aid')?.getById(value) : undefined;
            write({ BonusType: aid ? (textOf(aid.Label) ?? null) : null });
          }}
          renderOption={(item) => {
            const aid = item as EntityRecord;
            const amount = typeof aid.Amount === 'number' ? formatMoney(aid.Amount, 'EUR', i18n.language) : '';
            return <OptionLines first={String(aid.Label ?? '')} second={[textOf(aid.Type) ?? '', amount].filter((p) => p !== '').join(' · ')} />;
          }}
          renderSelected={(aid) => <span className="truncate">{String(aid.Label ?? '')}</span>}
        />
      </td>
      <td className="w-32">
        <NumberInput
          inputSize="xs"
          decimals={2}
          suffix="€"
          value={typeof line.Amount === 'number' ? line.Amount : undefined}
          readOnly={isReadOnly || deleted}
          onChange={(value) => write({ Amount: typeof value === 'number' ? value : null })}
        />
      </td>
      <td className="w-8">
        {!isReadOnly && (
          <button type="button" className="btn btn-ghost btn-xs text-error" aria-label="×" data-bonus-delete onClick={onDelete}>
            <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
          </button>
        )}
      </td>
    </tr>
  );
}
