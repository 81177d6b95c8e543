// The page answers of a group of server tables, by page cache key. The group may stay mounted
// for a long time (a sheet left open all day), so only the most recently used pages are kept:
// past the budget the page used longest ago is dropped. A page holds ids only; the records
// are in the stores.
import type { PageAnswer } from '../../../core/coreTypes';

export const PAGE_CACHE_BUDGET = 200;

export class PageCache {
  private readonly pages = new Map<string, PageAnswer>();

  constructor(readonly budget: number = PAGE_CACHE_BUDGET) {}

  get size(): number {
    return this.pages.size;
  }

  /** The cached answer, now the most recently used. */
  get(key: string): PageAnswer | undefined {
    const answer = this.pages.get(key);
    if (answer !== undefined) {
      this.pages.delete(key);
      this.pages.set(key, answer);
    }
    return answer;
  }

  set(key: string, answer: PageAnswer): void {
    this.pages.delete(key);
    this.pages.set(key, answer);
    while (this.pages.size > this.budget) {
      const oldest = this.pages.keys().next().value as string;
      this.pages.delete(oldest);
    }
  }

  has(key: string): boolean {
    return this.pages.has(key);
  }

  keys(): string[] {
    return [...this.pages.keys()];
  }

  /** Drops every page whose key begins with the prefix ("invoiceLine|": one entity's pages). */
  deleteByPrefix(prefix: string): void {
    for (const key of [...this.pages.keys()]) if (key.startsWith(prefix)) this.pages.delete(key);
  }
}
