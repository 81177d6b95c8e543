// A request on one entity resource of the business server, set up by its builder operations
// and sent once. The core builds the request and reads its answer; this class holds the
// settings and performs the request.
import { parseReceivedAnswer } from '../../core/parseReceivedAnswer';
import type { FilterGroup, ReceivedAnswer, RequestDescriptor } from '../../core/coreTypes';
import type { HttpMethod, QuerySettings } from '../../core/types/store';
import { performRequest } from './performRequest';
import { ServerError } from './ServerError';
import * as coreOps from '../../core/ops.generated';

export type { HttpMethod } from '../../core/types/store';

function without(list: string[], value: string): string[] {
  return list.filter((v) => v !== value);
}

function readJson(received: ReceivedAnswer): unknown {
  const answer = parseReceivedAnswer(received);
  if ('error' in answer) throw new Error(answer.error ?? 'An error occurred');
  return answer.body ?? null;
}

export class EntityRestClient {
  private method: HttpMethod;
  private readonly settings: QuerySettings = { fields: [], relations: [], virtuals: [], idsToDelete: [] };

  /** `store` is the endpoint whose store builds the request; `entity` another resource. */
  constructor(
    private readonly store: string,
    method: HttpMethod,
    private readonly entity?: string,
  ) {
    this.method = method;
  }

  addVirtuals(names: string[]): void {
    this.settings.virtuals.push(...names);
  }
  addVirtual(name: string): void {
    this.settings.virtuals.push(name);
  }
  removeVirtual(name: string): void {
    this.settings.virtuals = without(this.settings.virtuals, name);
  }
  addFields(names: string[]): void {
    this.settings.fields.push(...names);
  }
  addField(name: string): void {
    this.settings.fields.push(name);
  }
  removeField(name: string): void {
    this.settings.fields = without(this.settings.fields, name);
  }
  getFieldsParametersAsArray(): string[] {
    return [...this.settings.fields];
  }
  setBody(body: unknown): void {
    this.settings.body = body;
  }
  setMethod(method: HttpMethod): void {
    this.method = method;
  }
  setGroupBy(field: string): void {
    this.settings.groupBy = field;
  }
  setFilterTree(tree: FilterGroup): void {
    this.settings.filterTree = tree;
  }
  clearFilters(): void {
    this.settings.filterTree = { Operator: 'AND', Conditions: [] };
  }
  addRelation(path: string): void {
    this.settings.relations.push(path);
  }
  addRelations(paths: string[]): void {
    this.settings.relations.push(...paths);
  }
  removeRelation(path: string): void {
    this.settings.relations = without(this.settings.relations, path);
  }
  setPage(page: number): void {
    this.settings.page = page;
  }
  setPageSize(pageSize: number): void {
    this.settings.pageSize = pageSize;
  }
  setOrderBy(field: string, direction: 'ASC' | 'DESC' = 'ASC'): void {
    this.settings.orderBy = { field, direction };
  }
  addIdToDelete(id: string): void {
    this.settings.idsToDelete.push(id);
  }
  addIdsToDelete(ids: string[]): void {
    this.settings.idsToDelete.push(...ids);
  }
  removeIdToDelete(id: string): void {
    this.settings.idsToDelete = without(this.settings.idsToDelete, id);
  }
  removeIdsToDelete(ids: string[]): void {
    this.settings.idsToDelete = this.settings.idsToDelete.filter((v) => !ids.includes(v));
  }
  setDeleteRelations(relations: string[]): void {
    this.settings.deleteRelations = [...relations];
  }

  /** The entity's property list, as the server answers it (no status check). */
  async getEntityProps(): Promise<unknown> {
    const request = coreOps.entityPropsRequest(this.store, this.entity ?? null);
    return readJson(await performRequest(request, `GET ${this.entity ?? this.store}/props`));
  }

  /**
   * The counts of a field's values, as the server answers them (no status check). The
   * values are percent-encoded: none can change the request's path or query.
   */
  async getCountFieldByPropName(prop: string, count = '', orderBy = ''): Promise<unknown> {
    const request = coreOps.countFieldRequest(this.store, prop, count, orderBy, this.entity ?? null);
    return readJson(await performRequest(request, `GET ${this.entity ?? this.store}/countfield`));
  }

  /** The request `send` makes (the core's description of it). */
  request(): RequestDescriptor {
    return coreOps.createQueryBuilder(this.store, this.method, this.settings, this.entity ?? null);
  }

  /**
   * Sends the request. Resolves with the answer for the method (a query's page, a batch's
   * answer as it came); rejects with a ServerError for a non-2xx answer, or the failure.
   */
  async send(): Promise<unknown> {
    let request: RequestDescriptor;
    try {
      request = this.request();
    } catch (error) {
      // "ID is required for DELETE method", "Unsupported method": refused before sending.
      throw new Error(error instanceof Error ? error.message : String(error));
    }
    const label = `${this.method} ${this.entity ?? this.store}`;
    if (this.method !== 'GET') console.log(`[API] ${label}`);
    const answer = await performRequest(request, label);
    const outcome = coreOps.readAnswer(this.method, answer);
    if (outcome.ok) return outcome.value;
    if (outcome.exceptionType) throw new ServerError(outcome.message, outcome.exceptionType);
    throw new Error(outcome.message);
  }
}
