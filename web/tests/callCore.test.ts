// The typed wrapper over the WebAssembly core: values come back typed, errors as CoreError
// with the core's own code.
import { beforeAll, describe, expect, it } from 'vitest';
import { attachCore, callCore, detachCore, invokeCore } from '../src/core/callCore';
import { CoreError } from '../src/core/CoreError';
import type { CoreModule } from '../src/core/coreModule';
import { loadNodeCore } from '../tools/nodeCore.ts';

function rawValue(core: CoreModule, op: string, args: unknown[]): unknown {
  return (JSON.parse(core.call(op, JSON.stringify(args))) as { value: unknown }).value;
}

describe('callCore', () => {
  it('refuses calls before a core is attached', () => {
    expect(() => callCore('version')).toThrowError(expect.objectContaining({ code: 'FAILED_PRECONDITION' }));
  });

  describe('with the WebAssembly core', () => {
    let core: CoreModule;
    beforeAll(async () => {
      core = await loadNodeCore();
      attachCore(core);
    });

    it('returns the value the core answers', () => {
      expect(callCore<number>('entityCount')).toBe(rawValue(core, 'entityCount', []));
      expect(typeof callCore('entityCount')).toBe('number');
      expect(callCore<{ product: string }>('version').product).toBe('Vorlane2');
    });

    it('sends its arguments to the operation', () => {
      core.resetSession();
      expect(callCore('setLanguage', 'es')).toBeNull();
    });

    it.each([
      { op: 'noSuchOperation', args: [], code: 'INVALID_ARGUMENT', message: 'unknown op' },
      { op: 'setLanguage', args: ['de'], code: 'INVALID_ARGUMENT', message: 'language must be fr, en or es' },
      { op: 'setNow', args: ['soon'], code: 'INVALID_ARGUMENT', message: 'setNow: expected YYYY-MM-DDTHH:mm' },
    ])('throws CoreError $code for $op($args)', ({ op, args, code, message }) => {
      let thrown: unknown;
      try {
        callCore(op, ...args);
      } catch (error) {
        thrown = error;
      }
      expect(thrown).toBeInstanceOf(CoreError);
      expect((thrown as CoreError).code).toBe(code);
      expect((thrown as CoreError).message).toContain(message);
    });
  });
});

describe('invokeCore', () => {
  it.each<[unknown[], string]>([
    [[1, undefined, undefined], '[1]'],
    [[1, null], '[1,null]'],
    [[undefined, 2], '[null,2]'],
    [[], '[]'],
  ])('sends %j as %s: optional arguments left out at the end are not sent', (args, sent) => {
    const seen: string[] = [];
    attachCore({ call: (_op: string, json: string) => (seen.push(json), '{"ok":true,"value":null}') } as unknown as CoreModule);
    try {
      invokeCore('anyOperation', args);
    } finally {
      detachCore();
    }
    expect(seen).toEqual([sent]);
  });
});
