// Arguments handed to the core as the bytes the page's TextEncoder writes read as the same
// text the string entry point reads, and the core's console reaches the page's console in
// order, asked for only when the core holds messages.
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { loadNodeCore } from '../../tools/nodeCore.ts';
import { attachCore, callCore, coreConsoleMessageCount } from './callCore';
import type { CoreModule } from './coreModule';
import { forwardCoreConsole } from './forwardCoreConsole';

const encode = (text: string) => new TextEncoder().encode(text);
const pageOf = (name: string) => [{ status: 200, body: { Page: 1, PageSize: 50, TotalItems: 1, TotalPages: 1, Data: [{ Id: 'a', Name: name }] } }];

// Every code point from the space to U+FFFF outside the surrogates, then astral ones: a long
// text with no NUL, in each UTF-8 length.
function longText(): string {
  const parts: string[] = [];
  for (let c = 0x20; c < 0x10000; c += 7) if (c < 0xd800 || c > 0xdfff) parts.push(String.fromCodePoint(c));
  for (let c = 0x1f300; c < 0x1f700; c += 3) parts.push(String.fromCodePoint(c));
  return parts.join('');
}

let core: CoreModule;
beforeAll(async () => {
  core = await loadNodeCore();
  attachCore(core);
});
afterEach(() => {
  attachCore(core);
  vi.restoreAllMocks();
});

describe('arguments read from their bytes', () => {
  it.each([
    ['accents and quotes', 'Éléonore « Chaudière » — façade, cœur, ñandú'.repeat(10)],
    ['emoji, combined and astral', '🔥 chaudière 👩‍🔧 pompe à chaleur 🇫🇷 '.repeat(20)],
    ['control characters and escapes', 'tab\there\nnew "quoted" back\\slash \u0001\u001f'.repeat(20)],
    ['a long text of every width', longText()],
  ])('%s: the same answer, byte for byte, as through a string', (_name, text) => {
    const argsJson = JSON.stringify(pageOf(text));
    const viaBytes = core.callWithArgBytes!('readFetchRaw', encode(argsJson));
    expect(viaBytes).toBe(core.call('readFetchRaw', argsJson));
    const value = callCore<{ ok: boolean; value: { data: Array<{ Name: string }> } }>('readFetchRaw', ...pageOf(text));
    expect(value.value.data[0]?.Name).toBe(text);
  });

  it('answers what the core cannot read as the string entry point does', () => {
    // the last: a lone surrogate, which JSON.stringify writes escaped and the core refuses
    for (const text of ['[{"status":200', '', '[1,]', '["\u00e9', JSON.stringify(pageOf(`avant ${'\ud800'} après `.repeat(30)))])
      expect(core.callWithArgBytes!('readFetchRaw', encode(text))).toBe(core.call('readFetchRaw', text));
  });

  it('takes the string entry point for short arguments, and for a core without the bytes one', () => {
    const seen: string[] = [];
    const watched = (base: Partial<CoreModule>): CoreModule => ({
      ...core,
      ...base,
      call: (op, args) => (seen.push('call'), core.call(op, args)),
    });
    attachCore(watched({ callWithArgBytes: (op, bytes) => (seen.push('bytes'), core.callWithArgBytes!(op, bytes)) }));
    callCore('readFetchRaw', ...pageOf('court'));
    callCore('readFetchRaw', ...pageOf('long '.repeat(200)));
    attachCore(watched({ callWithArgBytes: undefined }));
    const fallback = callCore<{ value: { data: Array<{ Name: string }> } }>('readFetchRaw', ...pageOf('long é'.repeat(200)));
    expect(seen).toEqual(['call', 'bytes', 'call']);
    expect(fallback.value.data[0]?.Name).toBe('long é'.repeat(200));
  });
});

describe("the core's console", () => {
  const warned = () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    return warn;
  };
  const missing = (command: string) => `[BusinessRules] Command "${command}" not found for advice`;

  it('forwards every message of several calls, in order, then has none left', () => {
    const warn = warned();
    core.resetSession();
    callCore('loadRecords', 'advice', [{ Id: 'q1', Name: 'Devis' }]);
    forwardCoreConsole();
    warn.mockClear();
    for (const command of ['first-missing', 'second-missing', 'third-missing']) callCore('executeCommandRule', 'advice', 'q1', command, {});
    expect(coreConsoleMessageCount()).toBe(3);
    forwardCoreConsole();
    expect(warn.mock.calls).toEqual([[missing('first-missing')], [missing('second-missing')], [missing('third-missing')]]);
    expect(coreConsoleMessageCount()).toBe(0);
    forwardCoreConsole();
    expect(warn).toHaveBeenCalledTimes(3);
  });

  it('asks the core only when it holds messages, or cannot tell', () => {
    core.resetSession();
    const ops: string[] = [];
    attachCore({ ...core, call: (op, args) => (ops.push(op), core.call(op, args)) });
    warned();
    expect(coreConsoleMessageCount()).toBe(-1); // the session's core is not made yet
    forwardCoreConsole();
    expect(ops).toEqual(['consoleMessages']);
    callCore('loadRecords', 'advice', [{ Id: 'q1', Name: 'Devis' }]);
    forwardCoreConsole();
    expect(ops).toEqual(['consoleMessages', 'loadRecords']);
    callCore('executeCommandRule', 'advice', 'q1', 'absent-command', {});
    forwardCoreConsole();
    expect(ops.slice(2)).toEqual(['executeCommandRule', 'consoleMessages']);
    // a module without the count asks every time, as before
    attachCore({ ...core, consoleMessageCount: undefined, call: (op, args) => (ops.push(op), core.call(op, args)) });
    forwardCoreConsole();
    expect(ops.slice(4)).toEqual(['consoleMessages']);
  });
});
