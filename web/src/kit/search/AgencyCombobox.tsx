import { SmartCombobox, type SmartComboboxProps } from './SmartCombobox';
import { useAgencyChoice } from './useAgencyChoice';

/** The agency of a record, read-only unless the signed-in user has more than one to choose from. */
export function AgencyCombobox(props: Omit<SmartComboboxProps, 'storeName'>) {
  const canChoose = useAgencyChoice();
  return <SmartCombobox {...props} storeName="agency" readOnly={props.readOnly === true || !canChoose} />;
}
