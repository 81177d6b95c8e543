import { useListViewConfig } from './useListViewConfig';

/** The table configuration hook under the name sheets and sub-tables call it by. */
export const useAutoConfiguredTable = useListViewConfig;
