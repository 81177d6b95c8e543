// A server's answer handed to the core as the bytes received reads as the same answer parsed
// by the page, and a body that is not JSON is left out in both.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadNodeCore } from '../../tools/nodeCore.ts';
import { attachCore, callCore, callCoreWithAnswer } from './callCore';
import type { CoreModule } from './coreModule';
import { parseReceivedAnswer } from './parseReceivedAnswer';

const encode = (text: string) => new TextEncoder().encode(text);
const page = { Page: 1, PageSize: 50, TotalItems: 2, TotalPages: 1, Data: [{ Id: 'a', Name: 'Éléonore « 1 »' }, { Id: 'b', Name: null }] };

let core: CoreModule;
beforeAll(async () => {
  core = await loadNodeCore();
  attachCore(core);
});

describe('an answer read by the core from its bytes', () => {
  it.each([
    ['a page of records', 200, JSON.stringify(page)],
    ['an error body', 500, JSON.stringify({ Message: 'Panne', ExceptionType: 'DbException' })],
    ['a body that is not JSON', 200, '<html>proxy</html>'],
    ['an empty body', 204, ''],
  ])('%s reads as the parsed answer does', (_name, status, text) => {
    const received = { status, bytes: encode(text) };
    const direct = callCoreWithAnswer('readFetchRaw', [], received);
    expect(direct).toEqual(callCore('readFetchRaw', parseReceivedAnswer(received)));
    // and the same without the core's byte entry point
    attachCore({ ...core, callWithAnswerBody: undefined });
    try {
      expect(callCoreWithAnswer('readFetchRaw', [], received)).toEqual(direct);
    } finally {
      attachCore(core);
    }
  });

  it('keeps the records of a page', () => {
    const outcome = callCoreWithAnswer<{ ok: boolean; value: { data: unknown[]; totalItems: number } }>('readFetchRaw', [], { status: 200, bytes: encode(JSON.stringify(page)) });
    expect(outcome).toMatchObject({ ok: true, value: { totalItems: 2, data: page.Data } });
  });

  it('hands a network failure on as it is', () => {
    expect(callCoreWithAnswer('readFetchRaw', [], { error: 'Failed to fetch' })).toEqual(callCore('readFetchRaw', { error: 'Failed to fetch' }));
  });
});
