import type { EntityRecord } from '../../core/coreTypes';
import { ContractStatusBadge } from './ContractStatusBadge';
import { SmartCombobox, type SmartComboboxProps } from './SmartCombobox';
import * as coreOps from '../../core/ops.generated';

function ContractOption({ contract }: { contract: EntityRecord }) {
  return (
    <span className="flex min-w-0 items-center gap-2">
      <span className="truncate">{coreOps.describeItem('contract', contract)}</span>
      <ContractStatusBadge contract={contract} />
    </span>
  );
}

/** A contract with its status badge. */
export function ContractCombobox(props: Omit<SmartComboboxProps, 'storeName'>) {
  return (
    <SmartCombobox
      renderOption={(item) => <ContractOption contract={item as EntityRecord} />}
      renderSelected={(record) => <ContractOption contract={record} />}
      {...props}
      storeName="contract"
    />
  );
}
