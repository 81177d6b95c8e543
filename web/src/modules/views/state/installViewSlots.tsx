// Gives the list pages their configuration modal and the chooser of a selection's print, whose
// code comes with the first list page that draws them.
import { lazyPart } from '../../../utils/lazyPart';
import { listPageSlots } from '../../lists/state/listPageSlots';
import type { TableConfigModalProps as SlotProps } from '../../lists/state/listPageSlots';
import type { ViewColumnDefinition } from './ViewColumnItem';

const TableConfigModal = lazyPart(async () => (await import('../components/TableConfigModal')).TableConfigModal, { name: 'TableConfigModal' });
const SelectionPrintChooser = lazyPart(async () => (await import('../components/SelectionPrintChooser')).SelectionPrintChooser, { name: 'SelectionPrintChooser' });

function ListTableConfigModal(props: SlotProps) {
  return (
    <TableConfigModal
      isOpen={props.isOpen}
      onClose={props.onClose}
      entityName={props.entityName}
      allColumns={props.allColumns as readonly ViewColumnDefinition[]}
      onApplyView={props.onApplyView as (view: unknown) => void}
      showSidebarFiltersOption={props.showSidebarFiltersOption}
      showColoredOption={props.showColoredOption}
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
