// What a sheet has asked to load around one record: the relation paths requested for it
// (or everything), so that asking again for a path already requested sends nothing.
import { loadEntityRelations } from './loadEntityRelations';

const ALL = '__all__';

export class RelationRequests {
  private readonly requested = new Set<string>();

  constructor(
    readonly entity: string,
    readonly id: string,
  ) {}

  /** Loads the record with the given children (all when none are given). */
  async load(relations?: readonly string[]): Promise<void> {
    const marks = relations ?? [ALL];
    for (const mark of marks) this.requested.add(mark);
    try {
      await loadEntityRelations(this.entity, this.id, relations);
    } catch (error) {
      // Forgotten, so that the paths can be asked for again.
      for (const mark of marks) this.requested.delete(mark);
      throw error;
    }
  }

  /** Loads the paths not requested yet; nothing once everything was requested. */
  async loadMore(paths: readonly string[]): Promise<void> {
    if (this.requested.has(ALL)) return;
    const fresh = paths.filter((p) => !this.requested.has(p));
    if (fresh.length === 0) return;
    for (const p of fresh) this.requested.add(p);
    try {
      await loadEntityRelations(this.entity, this.id, fresh);
    } catch (error) {
      for (const p of fresh) this.requested.delete(p);
      throw error;
    }
  }
}
