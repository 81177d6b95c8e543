import { ACTIVE_TECHNICIAN_CONDITIONS } from './ACTIVE_TECHNICIAN_CONDITIONS';
import { SmartCombobox, type SmartComboboxProps } from './SmartCombobox';

/** A technician in service, always searched on the server (it has conditions). */
export function TechnicianCombobox({ extraConditions = [], ...props }: Omit<SmartComboboxProps, 'storeName'> & { extraConditions?: readonly unknown[] }) {
  return <SmartCombobox {...props} storeName="technician" queryConditions={[...ACTIVE_TECHNICIAN_CONDITIONS, ...extraConditions]} />;
}
