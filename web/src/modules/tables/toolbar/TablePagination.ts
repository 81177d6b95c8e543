/** The paging a caller hands a table whose rows come by pages. */
export interface TablePagination {
  /** The row keys of the current page, in order. */
  displayedItemIds: readonly string[];
  currentPage: number;
  totalPages: number;
  isLoading: boolean;
  previousPage: () => void;
  nextPage: () => void;
  /** From 1. */
  goToPage: (page: number) => void;
}
