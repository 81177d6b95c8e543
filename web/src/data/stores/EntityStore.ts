// The page's handle on one entity store of the core. Reads come from the page's copy
// (StoreMirror) without crossing the binding; edits call the core, which runs the business
// rules and validation, and then bring every changed store up to date. Queries are begun by
// the core, performed here, and finished by the core with the answer.
import type { EntityRecord, FieldValidation, FilterGroup, OrderBy, PageAnswer, QueryStart, ReceivedAnswer } from '../../core/coreTypes';
import type {
  FieldChange,
  GetAllQuery,
  ItemUpdate,
  LocalOptions,
  RawPage,
  RawQuery,
  SaveOutcome,
  SavePlanStep,
  SyncTracking,
  TreeChange,
} from '../../core/types/store';
import { toastSink } from '../feedback/toastSink';
import { drivePlan } from '../plans/drivePlan';
import { SaveError } from '../plans/SaveError';
import { EntityRestClient, type HttpMethod } from '../transport/EntityRestClient';
import { missingTokenError } from '../transport/missingTokenError';
import { performRequest } from '../transport/performRequest';
import { ServerError } from '../transport/ServerError';
import { sessionLink } from '../transport/sessionLink';
import { applyCoreChanges, withCoreChanges } from './applyCoreChanges';
import { mirrorOf } from './mirrorOf';
import type { StoreMirror, StoreStatus } from './StoreMirror';
import * as coreOps from '../../core/ops.generated';

export type { GetAllQuery, LocalOptions, RawQuery } from '../../core/types/store';

const EMPTY_PAGE: PageAnswer = Object.freeze({ itemIds: [], currentPage: 1, totalPages: 0, totalItems: 0 }) as PageAnswer;
const LOAD_ERROR_TITLE = 'Erreur de chargement';


export class EntityStore {
  readonly endpoint: string;
  readonly mirror: StoreMirror;

  constructor(endpoint: string) {
    this.endpoint = endpoint;
    this.mirror = mirrorOf(endpoint);
  }

  // ---- Reading (the page's copy).

  get itemsCache(): ReadonlyMap<string, EntityRecord> {
    return this.mirror.items;
  }
  get status(): StoreStatus {
    return this.mirror.status;
  }
  get isLoading(): boolean {
    return this.mirror.status.isLoading;
  }
  get error(): string | null {
    return this.mirror.status.error;
  }
  get lastKnownTotalItems(): number | null {
    return this.mirror.status.lastKnownTotalItems;
  }
  get createdItemIds(): ReadonlySet<string> {
    return this.mirror.createdItemIds;
  }
  get modifiedItemIds(): ReadonlySet<string> {
    return this.mirror.modifiedItemIds;
  }
  get deletedItemIds(): ReadonlySet<string> {
    return this.mirror.deletedItemIds;
  }

  getById(id: string | null | undefined): EntityRecord | undefined {
    return id ? this.mirror.items.get(id) : undefined;
  }
  getItems(): readonly EntityRecord[] {
    return this.mirror.itemsArray();
  }
  isDirty(id: string): boolean {
    return this.mirror.modifiedItemIds.has(id);
  }
  isItemModified(id: string): boolean {
    return this.mirror.modifiedItemIds.has(id);
  }
  isItemDeleted(id: string): boolean {
    return this.mirror.deletedItemIds.has(id);
  }
  isItemCreated(id: string): boolean {
    return this.mirror.createdItemIds.has(id);
  }
  getModifiedItems(): EntityRecord[] {
    const out: EntityRecord[] = [];
    for (const id of this.mirror.modifiedItemIds) {
      const record = this.mirror.items.get(id);
      if (record) out.push(record);
    }
    return out;
  }
  getModifiedCount(): number {
    return this.mirror.modifiedItemIds.size;
  }
  getPendingCount(): number {
    return this.mirror.createdItemIds.size + this.mirror.modifiedItemIds.size + this.mirror.deletedItemIds.size;
  }
  getInsertionPosition(id: string): { afterId: string } | undefined {
    const afterId = this.mirror.insertionPositions.get(id);
    return afterId === undefined ? undefined : { afterId };
  }
  getInsertionPositions(): Record<string, { afterId: string }> {
    const out: Record<string, { afterId: string }> = {};
    for (const [id, afterId] of this.mirror.insertionPositions) out[id] = { afterId };
    return out;
  }
  isCacheComplete(): boolean {
    const total = this.mirror.status.lastKnownTotalItems;
    if (total === null) return false;
    return this.mirror.items.size - this.mirror.createdItemIds.size >= total;
  }
  /**
   * The field differs from the record's pre-change copy (taken at its first local change); a
   * record without one shows no field as modified. The core answers once per record change.
   */
  isFieldModified(id: string, field: string): boolean {
    if (!this.mirror.modifiedItemIds.has(id)) return false;
    let fields = this.mirror.modifiedFieldsCache.get(id);
    if (!fields) {
      fields = new Set(coreOps.getModifiedFields(this.endpoint, id));
      this.mirror.modifiedFieldsCache.set(id, fields);
    }
    return fields.has(field);
  }
  getFieldValidation(id: string, field: string): FieldValidation | undefined {
    return this.mirror.validationState.get(id)?.[field];
  }
  hasFieldValidationError(id: string, field: string): boolean {
    const result = this.getFieldValidation(id, field);
    return result !== undefined && !result.isValid;
  }
  hasValidationErrors(id: string): boolean {
    const entry = this.mirror.validationState.get(id);
    return entry !== undefined && Object.values(entry).some((f) => !f.isValid);
  }
  hasDirtyValidationErrors(ids?: string[]): boolean {
    const list = ids ?? [...this.mirror.createdItemIds, ...this.mirror.modifiedItemIds];
    return list.some((id) => this.hasValidationErrors(id));
  }

  // ---- Local edits (the core runs the rules, validation and messages).

  addItemToCache(record: Record<string, unknown>): boolean {
    return this.run((endpoint) => coreOps.addItemToCache(endpoint, record));
  }
  addItemsToCache(records: Record<string, unknown>[]): { itemIds: string[] } {
    return this.run((endpoint) => coreOps.addItemsToCache(endpoint, records));
  }
  createItemLocally(item: Record<string, unknown>, options?: LocalOptions): string {
    return this.run((endpoint) => coreOps.createItemLocally(endpoint, item, options ?? null));
  }
  createItemsLocally(items: Record<string, unknown>[], options?: LocalOptions): string[] {
    return this.run((endpoint) => coreOps.createItemsLocally(endpoint, items, options ?? null));
  }
  updateItemLocally(id: string, updates: Record<string, unknown>, options?: LocalOptions): void {
    this.run((endpoint) => coreOps.updateItemLocally(endpoint, id, updates, options ?? null));
  }
  updateItemsLocally(list: readonly ItemUpdate[], options?: LocalOptions): void {
    this.run((endpoint) => coreOps.updateItemsLocally(endpoint, list, options ?? null));
  }
  markForDeletion(id: string, options?: LocalOptions): void {
    this.run((endpoint) => coreOps.markForDeletion(endpoint, [id], options ?? null));
  }
  markItemsForDeletion(ids: string[], options?: LocalOptions): void {
    this.run((endpoint) => coreOps.markForDeletion(endpoint, ids, options ?? null));
  }
  unmarkForDeletion(id: string): void {
    this.run((endpoint) => coreOps.unmarkForDeletion(endpoint, [id], null));
  }
  unmarkItemsForDeletion(ids: string[], options?: LocalOptions): void {
    this.run((endpoint) => coreOps.unmarkForDeletion(endpoint, ids, options ?? null));
  }
  revertCreate(id: string): void {
    this.run((endpoint) => coreOps.revertCreate(endpoint, [id], null));
  }
  revertCreates(ids: string[], options?: LocalOptions): void {
    this.run((endpoint) => coreOps.revertCreate(endpoint, ids, options ?? null));
  }
  registerInsertion(id: string, afterId: string): void {
    this.run((endpoint) => coreOps.registerInsertion(endpoint, id, afterId));
  }
  clearInsertion(id: string): void {
    this.run((endpoint) => coreOps.clearInsertion(endpoint, id));
  }
  clearSavedInsertions(): void {
    this.run((endpoint) => coreOps.clearSavedInsertions(endpoint));
  }
  revalidateItem(id: string): void {
    this.run((endpoint) => coreOps.revalidateItem(endpoint, id));
  }
  revalidateAll(): void {
    this.run((endpoint) => coreOps.revalidateAll(endpoint));
  }
  clearItemValidation(id: string): void {
    this.run((endpoint) => coreOps.clearItemValidation(endpoint, id));
  }

  // ---- The live-data hub, the servers' answers and other windows.

  // Field values the servers set on loaded records (the hub's changes of other users, or an
  // action's answer): taken as they are, never validated nor counted as the user's changes.
  applyServerChanges(changes: Record<string, FieldChange[]>): void {
    this.run((endpoint) => coreOps.applyServerChanges(endpoint, changes));
  }
  deleteFromWebSocket(ids: string[]): void {
    this.run((endpoint) => coreOps.deleteFromWebSocket(endpoint, ids));
  }
  addFromWebSocket(records: Record<string, unknown>[]): void {
    this.run((endpoint) => coreOps.addFromWebSocket(endpoint, records));
  }
  setKnownTotalItems(count: number | null): void {
    this.run((endpoint) => coreOps.setKnownTotalItems(endpoint, count));
  }
  syncFromWindow(items: Record<string, EntityRecord>, tracking?: SyncTracking): void {
    this.run((endpoint) => coreOps.syncFromWindow(endpoint, items, tracking ?? null));
  }
  deleteFromWindow(ids: string[], tracking?: SyncTracking): void {
    this.run((endpoint) => coreOps.deleteFromWindow(endpoint, ids, tracking ?? null));
  }

  // ---- Reset.

  clearError(): void {
    this.run((endpoint) => coreOps.clearError(endpoint));
  }
  reset(): void {
    this.run((endpoint) => coreOps.reset(endpoint));
  }

  // ---- Loading and paging.

  /** A request builder for this store's endpoint (or `entity`), for the signed-in session. */
  createQueryBuilder(method: HttpMethod, entity?: string): EntityRestClient {
    if (sessionLink.accessToken() === null) throw missingTokenError();
    return new EntityRestClient(this.endpoint, method, entity);
  }

  /**
   * Loads a page into the cache (records already cached keep their local changes). Never
   * fails: a failure shows "Erreur de chargement" and answers an empty page.
   */
  getAll(
    pageSize = 50,
    page = 1,
    filterTree?: FilterGroup | null,
    relations?: string[],
    orderBy?: OrderBy | null,
    navigationToStore?: Record<string, string>,
  ): Promise<PageAnswer> {
    return this.loadPage({ pageSize, page, filterTree, relations, orderBy, navigationToStore }).then((r) => r.answer);
  }

  nextPage(currentPage: number, totalPages: number, pageSize = 50): Promise<PageAnswer> {
    return this.playQuery((endpoint) => coreOps.nextPage(endpoint, currentPage, totalPages, pageSize)).then((r) => r.answer);
  }
  previousPage(currentPage: number, pageSize = 50): Promise<PageAnswer> {
    return this.playQuery((endpoint) => coreOps.previousPage(endpoint, currentPage, pageSize)).then((r) => r.answer);
  }
  goToPage(page: number, totalPages: number, pageSize = 50): Promise<PageAnswer> {
    return this.playQuery((endpoint) => coreOps.goToPage(endpoint, page, totalPages, pageSize)).then((r) => r.answer);
  }

  /** A query whose records are not cached (counts, suggestions, exports); failures reach the caller. */
  async fetchRaw(query: RawQuery = {}): Promise<RawPage> {
    if (sessionLink.accessToken() === null) throw missingTokenError();
    const request = this.run((endpoint) => coreOps.fetchRaw(endpoint, query));
    const answer = await performRequest(request, `FETCH_RAW ${this.endpoint}`);
    const outcome = coreOps.readFetchRaw(answer);
    if (outcome.ok) return outcome.value;
    if (outcome.exceptionType) throw new ServerError(outcome.message, outcome.exceptionType);
    throw new Error(outcome.message);
  }

  // ---- Saving and reverting (the core's plans send the batches in the server's order).

  /**
   * Saves one record with its aggregate. Resolves with the outcome: "saved", or "invalid"
   * when validation refused it (its toast shown, nothing sent); rejects with a SaveError
   * after showing the error when a batch failed.
   */
  save(id: string): Promise<SaveOutcome> {
    return this.playSave((endpoint) => coreOps.save(endpoint, id));
  }

  /** Saves every pending change of the store, then of the stores of its aggregate. */
  saveAll(): Promise<SaveOutcome> {
    return this.playSave((endpoint) => coreOps.saveAll(endpoint));
  }

  /**
   * Saves the listed records of this store only (no cascade, no loading flag, no event).
   * Rejects with the collected message; only the validation gate shows a toast.
   */
  saveScoped(ids: string[]): Promise<SaveOutcome> {
    return this.playSave((endpoint) => coreOps.saveScoped(endpoint, ids), { quiet: true });
  }

  markPersisted(ids: string[]): void {
    this.run((endpoint) => coreOps.markPersisted(endpoint, ids));
  }
  dropPersisted(ids: string[]): void {
    this.run((endpoint) => coreOps.dropPersisted(endpoint, ids));
  }
  revertItem(id: string): void {
    this.run((endpoint) => coreOps.revertItem(endpoint, id));
  }
  revertItems(ids: string[]): void {
    this.run((endpoint) => coreOps.revertItems(endpoint, ids));
  }
  revertAllItems(): void {
    this.run((endpoint) => coreOps.revertAllItems(endpoint));
  }
  /** Reverts the aggregate of a record, or every pending store of the aggregate without id. */
  revertAggregate(id?: string): void {
    this.run((endpoint) => coreOps.revertAggregate(endpoint, id ?? null));
  }
  /** The pending records of the aggregate: each store and id once. */
  collectTreeChanges(id?: string): TreeChange[] {
    return coreOps.collectTreeChanges(this.endpoint, id ?? null);
  }
  /** The validation messages of the aggregate, each once. */
  collectTreeValidationErrors(id?: string): string[] {
    return coreOps.collectTreeValidationErrors(this.endpoint, id ?? null);
  }

  /** Plays a save plan begun by `begin`; a `quiet` one (a scoped save) shows no toast of its own for a fault. */
  private async playSave(begin: (endpoint: string) => SavePlanStep, options: { quiet?: boolean } = {}): Promise<SaveOutcome> {
    const failed = (message: string): SaveOutcome => ({
      ok: false,
      status: 'failed',
      message,
      toast: options.quiet ? undefined : { title: 'Erreur de sauvegarde', message },
    });
    let outcome: SaveOutcome;
    try {
      const ended = await drivePlan(() => begin(this.endpoint));
      // A plan stopped by a fault of the core has no status: it failed, and says so like a
      // failed batch does, never as a save that merely did not happen.
      outcome = ended === undefined ? failed('Erreur lors de la sauvegarde') : 'internal' in ended ? failed(ended.message) : ended;
    } catch (error) {
      outcome = failed(error instanceof Error ? error.message : 'Erreur lors de la sauvegarde');
    }
    if (outcome.ok) return outcome;
    if (outcome.toast) toastSink.show({ kind: 'error', ...outcome.toast });
    if (outcome.status === 'failed') throw new SaveError(outcome);
    return outcome;
  }

  /**
   * The record with what its sheet shows beside it (contract, residence, site), loaded at
   * the same time; answers the record or fails with "<Entity> <id> not found".
   */
  async loadRelations(id: string): Promise<EntityRecord> {
    const queries = this.run((endpoint) => coreOps.loadRelations(endpoint, id));
    await Promise.all(
      queries.map(async (q) => {
        if (q.toast) toastSink.show(q.toast);
        if (q.request === undefined || q.ticket === undefined) return;
        const answer = await performRequest(q.request, `GET ${q.store}`);
        const end = coreOps.finishGetAll(q.store, q.ticket, answer);
        applyCoreChanges();
        if (end.toast) toastSink.show(end.toast);
      }),
    );
    try {
      return coreOps.loadRelationsResult(this.endpoint, id);
    } catch (error) {
      throw new Error(error instanceof Error ? error.message : String(error));
    }
  }

  // ---- Plumbing.

  /** Calls a store operation of the core with this store's endpoint, then applies its changes. */
  run<T>(call: (endpoint: string) => T): T {
    return withCoreChanges(() => call(this.endpoint));
  }

  /**
   * `getAll` with the query's own outcome: `error` is set when this query failed (the toast
   * has been shown). Concurrent queries share the store's `error`, so callers that must know
   * whether their query failed read this instead.
   */
  async loadPage(query: GetAllQuery = {}): Promise<{ answer: PageAnswer; error?: string }> {
    return this.playQuery((endpoint) => coreOps.getAll(endpoint, { ...query, filterTree: query.filterTree ?? null, orderBy: query.orderBy ?? null }));
  }

  private async playQuery(begin: (endpoint: string) => QueryStart): Promise<{ answer: PageAnswer; error?: string }> {
    try {
      // The request leaves before the page's copies of the stores and their readers are told
      // of the query (its loading state), not after: on a list's first open that telling took
      // 1.5-6 ms of the time to the answer.
      let sent: Promise<ReceivedAnswer> | undefined;
      const start = withCoreChanges(() => {
        const started = begin(this.endpoint);
        if (!started.answer && started.request !== undefined && started.ticket !== undefined)
          sent = performRequest(started.request, `GET ${this.endpoint}`);
        return started;
      });
      if (start.toast) toastSink.show(start.toast);
      if (start.answer) return { answer: start.answer, error: start.toast?.message };
      if (sent === undefined || start.ticket === undefined) return { answer: { ...EMPTY_PAGE, itemIds: [] } };
      const answer = await sent;
      const ticket = start.ticket;
      const end = this.run((endpoint) => coreOps.finishGetAll(endpoint, ticket, answer));
      if (end.toast) toastSink.show(end.toast);
      return { answer: end.answer, error: end.toast?.message };
    } catch (error) {
      // Only a fault of the page or the core lands here; the store still answers a page.
      const message = error instanceof Error ? error.message : 'Erreur lors de la récupération des données';
      toastSink.error(message, LOAD_ERROR_TITLE);
      return { answer: { ...EMPTY_PAGE, itemIds: [] }, error: message };
    }
  }
}
