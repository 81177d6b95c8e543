// Writes the page's typed module of the core's operations from the core's op table: one
// function per operation that has a signature, with its parameters and answer as types, so
// that the type check refuses an operation that is not registered, a wrong argument, or an
// answer read as another shape. An operation without a signature is left out: the page
// cannot call it.

/** The parameters and answer of one signature, as written in the op table. */
export interface ParsedSignature {
  params: { name: string; optional: boolean; rest: boolean; type: string }[];
  answer: string;
}

/** Names the type check knows without an import. */
const GLOBAL_TYPES = new Set([
  'Array',
  'Date',
  'Exclude',
  'Extract',
  'Map',
  'NonNullable',
  'Omit',
  'Partial',
  'Pick',
  'Promise',
  'Readonly',
  'ReadonlyArray',
  'ReadonlyMap',
  'ReadonlySet',
  'Record',
  'Required',
  'Set',
  'Uint8Array',
]);

const RESERVED = new Set(
  ('break case catch class const continue debugger default delete do else enum export extends false finally for ' +
    'function if import in instanceof new null return super switch this throw true try typeof var void while with ' +
    'yield let static implements interface package private protected public await').split(' '),
);

const IDENTIFIER = /^[A-Za-z_$][\w$]*$/;

/** The last parameter's type that makes the answer of a server go to the core as its bytes. */
export const SERVER_ANSWER_TYPE = 'ReceivedAnswer';

export class SignatureError extends Error {}

/**
 * The characters of `text` from `from` on that stand outside its string literals, with their
 * index; "=>" comes as one token, so that an arrow's ">" never reads as a closing angle.
 * Throws when a literal is left open.
 */
function* codeOf(text: string, from = 0): Generator<[index: number, token: string]> {
  let quote: string | null = null;
  for (let i = from; i < text.length; i += 1) {
    const c = text[i]!;
    if (quote) {
      if (c === '\\') i += 1;
      else if (c === quote) quote = null;
    } else if (c === "'" || c === '"' || c === '`') quote = c;
    else if (c === '=' && text[i + 1] === '>') yield [i++, '=>'];
    else yield [i, c];
  }
  if (quote) throw new SignatureError('unbalanced brackets or quotes');
}

/** Splits `text` at the separators outside brackets, braces, parentheses, angles and quotes. */
function splitTopLevel(text: string, separator: string): string[] {
  const parts: string[] = [];
  let depth = 0;
  let start = 0;
  for (const [i, c] of codeOf(text)) {
    if ('([{<'.includes(c)) depth += 1;
    else if (')]}>'.includes(c)) depth -= 1;
    else if (c === separator && depth === 0) {
      parts.push(text.slice(start, i));
      start = i + 1;
    }
    if (depth < 0) throw new SignatureError(`unbalanced "${c}"`);
  }
  if (depth !== 0) throw new SignatureError('unbalanced brackets or quotes');
  parts.push(text.slice(start));
  return parts;
}

/** The index of the parenthesis closing the one at `open`. */
function closingParenthesis(text: string, open: number): number {
  let depth = 0;
  for (const [i, c] of codeOf(text, open)) {
    if (c === '(') depth += 1;
    else if (c === ')' && --depth === 0) return i;
  }
  throw new SignatureError('no closing parenthesis');
}

/** Reads "(a: string, b?: number, ...c: string[]) => Answer". */
export function parseSignature(signature: string): ParsedSignature {
  const text = signature.trim();
  if (!text.startsWith('(')) throw new SignatureError('a signature starts with its parameter list');
  const close = closingParenthesis(text, 0);
  const after = text.slice(close + 1).trim();
  if (!after.startsWith('=>')) throw new SignatureError('the parameter list is followed by "=> answer"');
  const answer = after.slice(2).trim();
  if (answer === '') throw new SignatureError('no answer type');
  const inner = text.slice(1, close).trim();
  const params: ParsedSignature['params'] = [];
  if (inner !== '') {
    for (const raw of splitTopLevel(inner, ',')) {
      const part = raw.trim();
      const colon = part.indexOf(':');
      if (colon < 0) throw new SignatureError(`parameter "${part}" has no type`);
      let name = part.slice(0, colon).trim();
      const type = part.slice(colon + 1).trim();
      const rest = name.startsWith('...');
      if (rest) name = name.slice(3);
      const optional = name.endsWith('?');
      if (optional) name = name.slice(0, -1);
      if (!IDENTIFIER.test(name)) throw new SignatureError(`"${name}" is not a parameter name`);
      if (type === '') throw new SignatureError(`parameter "${name}" has no type`);
      params.push({ name, optional, rest, type });
    }
  }
  params.forEach((param, index) => {
    if (param.rest && index !== params.length - 1) throw new SignatureError('only the last parameter can gather the rest');
    if (!param.optional && !param.rest && params.slice(0, index).some((before) => before.optional))
      throw new SignatureError(`required parameter "${param.name}" after an optional one`);
  });
  return { params, answer };
}

/** The named types a type text refers to (outside its string literals and member names). */
export function typeNamesOf(type: string): string[] {
  const names = new Set<string>();
  const withoutStrings = type.replace(/'(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*"/g, "''");
  // A name followed by ":" or "?:" is a member's, not a type's.
  for (const match of withoutStrings.matchAll(/(?<![\w$.])([A-Za-z_$][\w$]*)(?![\w$])(?!\s*\??:)/g)) {
    const name = match[1]!;
    if (/^[A-Z]/.test(name) && !GLOBAL_TYPES.has(name)) names.add(name);
  }
  return [...names];
}

export interface CoreOpsModuleOptions {
  /** Where the functions' module imports the call and the types from, relative to it. */
  callModule?: string;
  typesModule?: string;
}

/**
 * The typed module's text for `signatures` ({op: signature, or null for one the page cannot
 * call}). Throws a SignatureError naming the operation whose signature cannot be read.
 */
export function coreOpsModule(signatures: Readonly<Record<string, string | null>>, options: CoreOpsModuleOptions = {}): string {
  const callModule = options.callModule ?? './callCore';
  const typesModule = options.typesModule ?? './opTypes';
  const names = Object.keys(signatures).sort();
  const functions: string[] = [];
  const types = new Set<string>();
  let left = 0;
  let usesAnswer = false;
  for (const op of names) {
    const signature = signatures[op];
    if (signature === null || signature === undefined || signature === '') {
      left += 1;
      continue;
    }
    if (!IDENTIFIER.test(op) || RESERVED.has(op)) throw new SignatureError(`${op}: not a name a function can take`);
    let parsed: ParsedSignature;
    try {
      parsed = parseSignature(signature);
    } catch (error) {
      throw new SignatureError(`${op}: ${(error as Error).message} in "${signature}"`);
    }
    for (const param of parsed.params) typeNamesOf(param.type).forEach((name) => types.add(name));
    typeNamesOf(parsed.answer).forEach((name) => types.add(name));
    const paramList = parsed.params
      .map((param) => `${param.rest ? '...' : ''}${param.name}${param.optional ? '?' : ''}: ${param.type}`)
      .join(', ');
    const last = parsed.params[parsed.params.length - 1];
    let body: string;
    if (last && !last.rest && last.type === SERVER_ANSWER_TYPE) {
      usesAnswer = true;
      const before = parsed.params.slice(0, -1).map((param) => param.name);
      body = `invokeCoreWithAnswer<${parsed.answer}>(${JSON.stringify(op)}, [${before.join(', ')}], ${last.name})`;
    } else {
      const args = parsed.params.map((param) => (param.rest ? `...${param.name}` : param.name));
      body = `invokeCore<${parsed.answer}>(${JSON.stringify(op)}, [${args.join(', ')}])`;
    }
    functions.push(`export function ${op}(${paramList}): ${parsed.answer} {\n  return ${body};\n}\n`);
  }
  const typeNames = [...types].sort();
  if (usesAnswer) typeNames.includes(SERVER_ANSWER_TYPE) || typeNames.push(SERVER_ANSWER_TYPE);
  const header = [
    '// Generated from the core\'s op table (the signatures registered in core/ops/) by',
    '// web/tools/generateCoreOps.mjs; do not edit. The page calls the core through these only.',
    `// ${functions.length} operations; ${left} registered without a signature are not offered to the page.`,
    `import { ${usesAnswer ? 'invokeCore, invokeCoreWithAnswer' : 'invokeCore'} } from ${JSON.stringify(callModule)};`,
  ];
  if (typeNames.length > 0) header.push(`import type { ${typeNames.sort().join(', ')} } from ${JSON.stringify(typesModule)};`);
  return `${header.join('\n')}\n\n${functions.join('\n')}`;
}
