/** What a paged server table shows: the ids of the current page and where it stands. */
export interface ServerPageState {
  displayedItemIds: string[];
  currentPage: number;
  totalPages: number;
  totalItems: number;
  isLoading: boolean;
}
