import { Info } from 'lucide-react';
import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../../kit/fields/TextInput';
import { parameterValue } from '../../kit/form/parameterValue';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { type InformationOwner, useInformationSlots, writeSlot } from './informationSlots';

const CLIENT: InformationOwner = { endpoint: 'clientInformation', slotsOp: 'buildClientInformationSlots', ownerField: 'ClientId' };

/**
 * The client's additional information: one text per definition of the company's client
 * information (with the values other clients gave as suggestions), when the company uses it.
 */
export const ClientInformationSection = memo(function ClientInformationSection({ clientId }: { clientId: string }) {
  const { t } = useTranslation('clientSheet');
  useStoreCache(getStoreByName('parameter'));
  const enabled = Boolean(clientId) && parameterValue('clientInformation') === true;
  const readOnly = useSheetReadOnly();
  const slots = useInformationSlots(CLIENT, clientId, enabled);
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
            onChange={(text) => writeSlot(CLIENT, clientId, slot, typeof text === 'string' ? text : '')}
          />
        ))}
      </AutoFormGrid>
    </FormSection>
  );
});
