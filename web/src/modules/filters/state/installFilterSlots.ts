// Gives the list pages their filter side panel, whose code comes with the first list page
// that draws it.
import { lazyPart } from '../../../utils/lazyPart';
import { listPageSlots } from '../../lists/state/listPageSlots';

const FilterSidebar = lazyPart(async () => (await import('../components/FilterSidebar')).FilterSidebar, { name: 'FilterSidebar' });

export function installFilterSlots(): void {
  listPageSlots.FilterSidebar = FilterSidebar;
}
