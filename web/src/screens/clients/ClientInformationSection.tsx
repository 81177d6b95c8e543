import { Info } from 'lucide-react';
import { memo, useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { callCore } from '../../core/callCore';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../../kit/fields/TextInput';
import { parameterValue } from '../../kit/form/parameterValue';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';

interface Slot {
  definitionId: string;
  label: string;
  order: number;
  valueId: string | null;
  value: string | null;
  suggestions: string[];
}

/** Writes one slot's text: creates, changes, empties (deleting a stored value, dropping a new one). */
function writeSlot(clientId: string, slot: Slot, text: string) {
  const values = getStoreByName('clientInformation')!;
  const created = slot.valueId !== null && values.isItemCreated(slot.valueId);
  const change = callCore<'none' | 'revert' | 'delete' | 'update' | 'create'>('clientInformationChange', slot.valueId !== null, created, text);
  if (change === 'revert') values.revertCreate(slot.valueId!);
  else if (change === 'delete') values.markForDeletion(slot.valueId!);
  else if (change === 'update') values.updateItemLocally(slot.valueId!, { Label: text });
  else if (change === 'create')
    values.createItemLocally({ ClientId: clientId, AdditionalInformationId: slot.definitionId, Label: text, Order: slot.order });
}

/**
 * The client's additional information: one text per definition of the company's client
 * information (with the values other clients gave as suggestions), when the company uses it.
 */
export const ClientInformationSection = memo(function ClientInformationSection({ clientId }: { clientId: string }) {
  const { t } = useTranslation('clientSheet');
  const definitionsStore = getStoreByName('additionalInformation');
  const valuesStore = getStoreByName('clientInformation');
  const definitions = useStoreCache(definitionsStore);
  const values = useStoreCache(valuesStore);
  useStoreCache(getStoreByName('parameter'));
  const enabled = Boolean(clientId) && parameterValue('clientInformation') === true;
  const readOnly = useSheetReadOnly();
  useEffect(() => {
    if (enabled && definitionsStore && definitionsStore.getItems().length === 0) void definitionsStore.getAll(200, 1);
  }, [enabled, definitionsStore]);
  const live = useMemo(() => values.filter((v) => !valuesStore?.isItemDeleted(String(v.Id))), [values, valuesStore]);
  const slots = useMemo(
    () => (enabled ? callCore<Slot[]>('buildClientInformationSlots', clientId, [...definitions], [...live]) : []),
    [enabled, clientId, definitions, live],
  );
  if (!enabled || slots.length === 0) return null;
  return (
    <FormSection title={t('sections.information')} icon={<Info className="size-4" aria-hidden />} variant="info">
      <AutoFormGrid minItemWidth={180} maxColumns={3} gap={12}>
        {slots.map((slot) => (
          <TextInput
            key={slot.definitionId}
            label={slot.label}
            value={slot.value ?? ''}
            suggestions={slot.suggestions}
            readOnly={readOnly}
            onChange={(text) => writeSlot(clientId, slot, typeof text === 'string' ? text : '')}
          />
        ))}
      </AutoFormGrid>
    </FormSection>
  );
});
