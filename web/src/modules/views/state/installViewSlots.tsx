// Gives the list pages their configuration modal and the chooser of a selection's print.
import { listPageSlots } from '../../lists/state/listPageSlots';
import type { TableConfigModalProps as SlotProps } from '../../lists/state/listPageSlots';
import { SelectionPrintChooser } from '../components/SelectionPrintChooser';
import { TableConfigModal } from '../components/TableConfigModal';
import type { ViewColumnDefinition } from './ViewColumnItem';

function ListTableConfigModal(props: SlotProps) {
  return (
    <TableConfigModal
      isOpen={props.isOpen}
      onClose={props.onClose}
      entityName={props.entityName}
      allColumns={props.allColumns as readonly ViewColumnDefinition[]}
      onApplyView={props.onApplyView as (view: unknown) => void}
      showSidebarFiltersOption={props.showSidebarFiltersOption}
      filterSpecs={props.filterSpecs}
      defaultFilterKeys={props.defaultFilterKeys}
      onApplyFilters={props.onApplyFilters}
    />
  );
}

export function installViewSlots(): void {
  listPageSlots.TableConfigModal = ListTableConfigModal;
  listPageSlots.TemplateChooser = SelectionPrintChooser;
}
