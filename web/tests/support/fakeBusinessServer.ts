// A stand-in for the business server behind a stubbed fetch, for the data layer's tests: it
// pages over per-entity tables, answers the other requests with what the test scripts, and
// records every request it receives.

export interface SeenRequest {
  method: string;
  url: string;
  path: string;
  headers: Record<string, string>;
  body: unknown;
}

export interface FakeAnswer {
  status: number;
  body?: unknown;
  /** Milliseconds to wait before answering (answers out of order). */
  delayMs?: number;
}

type Handler = (request: SeenRequest) => FakeAnswer | undefined;

interface QueryBody {
  Filters?: { Conditions?: { Rule?: Record<string, string> }[] };
  Page?: number;
  PageSize?: number;
}

export class FakeBusinessServer {
  readonly requests: SeenRequest[] = [];
  readonly tables = new Map<string, Record<string, unknown>[]>();
  private readonly handlers: Handler[] = [];

  constructor(readonly root = 'http://fake.test/api/') {}

  /** Scripts an answer; handlers are tried newest first, before the tables. */
  on(handler: Handler): void {
    this.handlers.unshift(handler);
  }

  table(entity: string, records: Record<string, unknown>[]): void {
    this.tables.set(entity.toLowerCase(), records);
  }

  requestsTo(path: string): SeenRequest[] {
    return this.requests.filter((r) => r.path === path);
  }

  readonly fetch = async (input: string | URL | Request, init?: RequestInit): Promise<Response> => {
    const url = String(input);
    const headers: Record<string, string> = {};
    new Headers(init?.headers).forEach((value, name) => {
      headers[name] = value;
    });
    const text = typeof init?.body === 'string' ? init.body : undefined;
    const request: SeenRequest = {
      method: init?.method ?? 'GET',
      url,
      path: url.startsWith(this.root) ? url.slice(this.root.length) : url,
      headers,
      body: text === undefined ? undefined : JSON.parse(text),
    };
    this.requests.push(request);
    const answer = this.answer(request);
    if (answer.delayMs) await new Promise((resolve) => setTimeout(resolve, answer.delayMs));
    const payload = answer.body === undefined ? null : JSON.stringify(answer.body);
    return new Response(payload, { status: answer.status });
  };

  private answer(request: SeenRequest): FakeAnswer {
    for (const handler of this.handlers) {
      const answer = handler(request);
      if (answer) return answer;
    }
    const fetchMatch = /^([a-z]+)\/fetch$/.exec(request.path);
    if (fetchMatch && this.tables.has(fetchMatch[1]!)) return this.page(this.tables.get(fetchMatch[1]!)!, request.body as QueryBody);
    return { status: 404, body: { Message: `no route ${request.path}`, ExceptionType: 'NotFound' } };
  }

  private page(all: Record<string, unknown>[], query: QueryBody): FakeAnswer {
    let rows = all;
    for (const condition of query.Filters?.Conditions ?? []) {
      for (const [field, value] of Object.entries(condition.Rule ?? {})) {
        const wanted = value.split(',');
        rows = rows.filter((r) => wanted.includes(String(r[field])));
      }
    }
    const size = query.PageSize ?? 10;
    const page = query.Page ?? 1;
    return {
      status: 200,
      body: {
        Page: page,
        PageSize: size,
        TotalItems: rows.length,
        TotalPages: Math.ceil(rows.length / size),
        Data: rows.slice((page - 1) * size, page * size).map((r) => structuredClone(r)),
      },
    };
  }
}
