import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput, type TextInputProps } from './TextInput';
import { parameterValue } from '../form/parameterValue';

/** The company's length of an accounting auxiliary; 0 or unset: no limit. */
export function auxiliaryMaxLength(): number | undefined {
  const length = parameterValue('auxiliaryLength');
  return typeof length === 'number' && length > 0 ? Math.floor(length) : undefined;
}

/** The text input of a client's accounting auxiliary, as long as the company allows. */
export function AuxiliaryInput(props: TextInputProps) {
  // Drawn again when the parameters change.
  useStoreCache(getStoreByName('parameter'));
  return <TextInput {...props} maxLength={auxiliaryMaxLength()} />;
}
