// The plan driver against a scripted core: which requests go out when, and what comes back.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeBusinessServer } from '../../../tests/support/fakeBusinessServer';
import { setServiceRoots } from '../../config/serviceRoots';
import { attachCore } from '../../core/callCore';
import type { CoreModule } from '../../core/coreModule';
import * as coreOps from '../../core/ops.generated';
import { sessionLink } from '../transport/sessionLink';
import { drivePlan } from './drivePlan';

const request = (ticket: number, method: string, resource: string, body?: unknown) => ({
  ticket,
  method,
  url: `http://fake.test/api/${resource}`,
  resource,
  headers: { 'Content-Type': 'application/json', 'X-SignalR-ConnectionId': '' },
  bearer: true,
  body,
});

let server: FakeBusinessServer;
let answers: { ticket: number; answer: unknown }[];

function scriptedCore(steps: Record<number, unknown>): CoreModule {
  return {
    call(op, argsJson) {
      const args = JSON.parse(argsJson) as unknown[];
      if (op === 'save') return JSON.stringify({ ok: true, value: { plan: 1, done: false, requests: [request(1, 'POST', 'article', [{ Id: 'a1' }])] } });
      if (op === 'answerPlan') {
        answers.push({ ticket: args[1] as number, answer: args[2] });
        return JSON.stringify({ ok: true, value: steps[args[1] as number] });
      }
      if (op === 'consoleMessages') return JSON.stringify({ ok: true, value: [] });
      return JSON.stringify({ ok: true, value: null });
    },
    takeChanges: () => '{"stores":[],"messages":[],"events":[]}',
    corectlLine: () => '',
    resetSession: () => undefined,
  };
}

describe('plan driver', () => {
  beforeEach(() => {
    server = new FakeBusinessServer();
    answers = [];
    setServiceRoots({ businessApiUrl: server.root });
    sessionLink.setAccessTokenProvider(() => 'tok');
    sessionLink.setConnectionIdProvider(() => 'conn-7');
    vi.stubGlobal('fetch', (input: string, init?: RequestInit) => server.fetch(input, init));
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it('sends each request the plan hands out, answers it, and ends with the outcome', async () => {
    attachCore(
      scriptedCore({
        1: { plan: 1, done: false, requests: [request(2, 'PATCH', 'quotation', [{ Id: 'q1' }]), request(3, 'POST', 'quotationline/fetch', {})] },
        2: { plan: 1, done: false, requests: [] },
        3: { plan: 1, done: true, requests: [], outcome: { ok: true, status: 'saved' } },
      }),
    );
    server.on((r) => (r.path === 'quotationline/fetch' ? { status: 200, body: { Page: 1 }, delayMs: 20 } : { status: 200, body: { IsSuccess: true } }));
    const outcome = await drivePlan(() => coreOps.save('quotation', 'q1'));
    expect(outcome).toEqual({ ok: true, status: 'saved' });
    expect(server.requests.map((r) => `${r.method} ${r.path}`)).toEqual(['POST article', 'PATCH quotation', 'POST quotationline/fetch']);
    expect(answers.map((a) => a.ticket)).toEqual([1, 2, 3]);
    expect(answers[0]!.answer).toEqual({ status: 200, body: { IsSuccess: true } });
    expect(server.requests[1]!.headers['x-signalr-connectionid']).toBe('conn-7');
    const lines = (console.log as unknown as { mock: { calls: unknown[][] } }).mock.calls.map((c) => String(c[0]));
    expect(lines).toContain('[API] PATCH quotation');
    expect(lines.some((l) => /^\[API PERF\] GET quotationline - \d+\.\d\dms$/.test(l))).toBe(true);
  });

  it('a network failure reaches the plan as a failed request, in the user\'s words', async () => {
    attachCore(scriptedCore({ 1: { plan: 1, done: true, requests: [], outcome: { ok: false, status: 'failed', message: 'x' } } }));
    vi.stubGlobal('fetch', () => Promise.reject(new TypeError('Failed to fetch')));
    await drivePlan(() => coreOps.save('article', 'a1'));
    expect(answers[0]!.answer).toEqual({ error: "Le serveur n'est pas joignable." });
  });
});
