// Gives the list pages their filter side panel.
import { listPageSlots } from '../../lists/state/listPageSlots';
import { FilterSidebar } from '../components/FilterSidebar';

export function installFilterSlots(): void {
  listPageSlots.FilterSidebar = FilterSidebar;
}
