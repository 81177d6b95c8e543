// The lists harness with the list pages' real filter side panel in place of its stand-in.
import './lists';
import { FilterSidebar } from '../../src/modules/filters/components/FilterSidebar';
import { listPageSlots } from '../../src/modules/lists/state/listPageSlots';

const filtersHarness = {
  /** After signing in: the list pages show the real filter side panel. */
  useRealSidebar: () => {
    listPageSlots.FilterSidebar = FilterSidebar;
  },
};

declare global {
  interface Window {
    filtersHarness: typeof filtersHarness;
  }
}

window.filtersHarness = filtersHarness;
