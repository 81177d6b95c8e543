// The generator of the page's typed module of the core's operations: it reads each
// signature, offers the operations that have one, and what it writes makes the type check
// refuse an operation that is not registered, a wrong argument and an answer read as another
// shape (checked by running the type checker over a small generated module and its caller).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { coreOpsModule, parseSignature, SignatureError, typeNamesOf } from '../tools/coreOpsModule.ts';

const WEB = fileURLToPath(new URL('..', import.meta.url));

describe('parseSignature', () => {
  it.each([
    ['() => string[]', [], 'string[]'],
    ['(id: string, fields?: Record<string, unknown>) => boolean', ['id: string', 'fields?: Record<string, unknown>'], 'boolean'],
    ['(pick: (a: number, b: number) => number, ...rest: string[]) => void', ['pick: (a: number, b: number) => number', '...rest: string[]'], 'void'],
    ["(order: { field: string; direction?: 'ASC' | 'DESC' }, map: Map<string, [number, string]>) => { a: 'x,y' }", ["order: { field: string; direction?: 'ASC' | 'DESC' }", 'map: Map<string, [number, string]>'], "{ a: 'x,y' }"],
  ])('%s', (signature, params, answer) => {
    const parsed = parseSignature(signature);
    expect(parsed.params.map((p) => `${p.rest ? '...' : ''}${p.name}${p.optional ? '?' : ''}: ${p.type}`)).toEqual(params);
    expect(parsed.answer).toBe(answer);
  });

  it.each([
    ['string', 'starts with its parameter list'],
    ['(id: string)', 'followed by "=> answer"'],
    ['(id: string) =>', 'no answer type'],
    ['(id) => void', 'has no type'],
    ['(a?: string, b: number) => void', 'required parameter "b" after an optional one'],
    ['(...a: string[], b: number) => void', 'only the last parameter'],
    ['(a: Map<string, number) => void', 'unbalanced'],
  ])('refuses %s', (signature, message) => {
    expect(() => parseSignature(signature)).toThrow(SignatureError);
    expect(() => parseSignature(signature)).toThrow(message);
  });
});

describe('typeNamesOf', () => {
  it.each([
    ['EntityRecord[]', ['EntityRecord']],
    ["Record<string, PageAnswer> | 'Total' | null", ['PageAnswer']],
    ['{ Id: string; Lines: QuotationLine[]; Status?: StatusText }', ['QuotationLine', 'StatusText']],
    ['Readonly<Partial<Pick<Totals, "Amount">>>', ['Totals']],
  ])('%s', (type, names) => {
    expect(typeNamesOf(type)).toEqual(names);
  });
});

describe('coreOpsModule', () => {
  const table = {
    round2: '(value: number) => number',
    finishGetAll: '(store: string, ticket: number, answer: ReceivedAnswer) => QueryEnd',
    clearTotals: '(store: string, ...ids: string[]) => void',
    onlyForCorectl: null,
  };

  it('writes a function per signed operation and leaves the others out', () => {
    const text = coreOpsModule(table);
    expect(text).toContain('export function round2(value: number): number {\n  return invokeCore<number>("round2", [value]);\n}');
    expect(text).toContain('export function clearTotals(store: string, ...ids: string[]): void {\n  return invokeCore<void>("clearTotals", [store, ...ids]);\n}');
    // A server's answer goes to the core as its bytes.
    expect(text).toContain('return invokeCoreWithAnswer<QueryEnd>("finishGetAll", [store, ticket], answer);');
    expect(text).toContain('import type { QueryEnd, ReceivedAnswer } from "./opTypes";');
    expect(text).not.toContain('onlyForCorectl');
    expect(text).toContain('3 operations; 1 registered without a signature are not offered to the page.');
  });

  it('names the operation whose signature it cannot read', () => {
    expect(() => coreOpsModule({ broken: '(id: string' })).toThrow('broken: no closing parenthesis in "(id: string"');
    expect(() => coreOpsModule({ delete: '() => void' })).toThrow('delete: not a name a function can take');
  });

  it('makes the type check refuse an unknown operation, a wrong argument and a wrong answer shape', () => {
    const dir = mkdtempSync(path.join(tmpdir(), 'core-ops-'));
    try {
      writeFileSync(
        path.join(dir, 'callCore.ts'),
        'export declare function invokeCore<T>(op: string, args: readonly unknown[]): T;\n' +
          'export declare function invokeCoreWithAnswer<T>(op: string, args: readonly unknown[], answer: unknown): T;\n',
      );
      writeFileSync(path.join(dir, 'opTypes.ts'), 'export interface Totals { Amount: number; Lines: string[] }\nexport type ReceivedAnswer = { status: number };\n');
      writeFileSync(
        path.join(dir, 'ops.generated.ts'),
        coreOpsModule({ quotationTotals: '(quotationId: string, withVat?: boolean) => Totals', onlyForCorectl: null }),
      );
      // Line by line: one right call, then the three deliberate faults.
      writeFileSync(
        path.join(dir, 'caller.ts'),
        [
          "import * as coreOps from './ops.generated';",
          "export const right: number = coreOps.quotationTotals('q1', true).Amount;",
          "export const unknownOp = coreOps.quotationTotal('q1');",
          'export const wrongArgument = coreOps.quotationTotals(42);',
          "export const wrongShape: string = coreOps.quotationTotals('q1').Lines;",
          "export const notOffered = coreOps.onlyForCorectl();",
        ].join('\n') + '\n',
      );
      writeFileSync(
        path.join(dir, 'tsconfig.json'),
        JSON.stringify({ compilerOptions: { strict: true, noEmit: true, target: 'ES2022', module: 'ESNext', moduleResolution: 'bundler', skipLibCheck: true, types: [] }, include: ['*.ts'] }),
      );
      let output = '';
      try {
        execFileSync(path.join(WEB, 'node_modules/.bin/tsc'), ['-p', dir], { encoding: 'utf8', stdio: 'pipe' });
      } catch (error) {
        output = String((error as { stdout?: string }).stdout ?? '');
      }
      const errors = output
        .split('\n')
        .map((line) => /caller\.ts\((\d+),\d+\): error (TS\d+)/.exec(line))
        .filter((match): match is RegExpExecArray => match !== null)
        .map((match) => `${match[1]} ${match[2]}`);
      // 3: no such export; 4: number is not a string; 5: string[] is not a string; 6: left out.
      expect(errors).toEqual(['3 TS2551', '4 TS2345', '5 TS2322', '6 TS2339']);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
