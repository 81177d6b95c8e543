import type { ServerPageState } from './ServerPageState';

/** The pagination record a table receives: the page state and its moves. */
export interface TablePagination extends ServerPageState {
  goToPage(page: number): Promise<void>;
  nextPage(): Promise<void>;
  previousPage(): Promise<void>;
}
