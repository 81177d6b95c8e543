// The lists harness with the list pages' real filter side panel in place of its stand-in.
import './lists';
import { FilterSidebar } from '../../src/modules/filters/components/FilterSidebar';
import { listPageSlots } from '../../src/modules/lists/state/listPageSlots';
import { windowSync } from '../../src/modules/realtime/state/pageRealtime';

const filtersHarness = {
  /** After signing in: the list pages show the real filter side panel. */
  useRealSidebar: () => {
    listPageSlots.FilterSidebar = FilterSidebar;
  },
  /** After signing in: this window hears the store changes of the session's other windows. */
  startWindowSync: () => windowSync.startWindowSync(),
};

declare global {
  interface Window {
    filtersHarness: typeof filtersHarness;
  }
}

window.filtersHarness = filtersHarness;
