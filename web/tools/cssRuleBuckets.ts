// Chromium files each style rule under a class, id, attribute or tag of its selector's last
// compound, and tries only the rules so filed under something an element has; a rule whose last
// compound holds none of them (`:is(.a, .b)::before`, `.menu :where(li ul, li menu)`) is tried
// on every element of every restyle. daisyUI writes many of its rules that way, so they cost on
// every element of the page, where they match a handful.
//
// This pass rewrites such a selector into one selector per argument of its last compound's
// `:where()` or `:is()` (`:is(.a)::before, :is(.b)::before`): the same elements match, and
// Chromium files each part under its own class (a `:where()` or `:is()` of one selector is filed
// under that selector's last compound). The declarations keep their specificity: a `:where()`
// counts nothing, and an `:is()` is split only where its arguments count the same. Each part
// stays inside its `:where()`/`:is()`, so a part the browser does not know still drops alone.
// Only top-level rules (and rules in at-rules) are rewritten, not nested ones.

type Specificity = [number, number, number];

/** Splits `text` at the top-level occurrences of `at` (outside brackets, strings and escapes). */
function splitTop(text: string, at: (c: string) => boolean): string[] {
  const parts: string[] = [];
  let depth = 0;
  let from = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charAt(i);
    if (c === '\\') i++;
    else if (c === '"' || c === "'") i = text.indexOf(c, i + 1) < 0 ? text.length : text.indexOf(c, i + 1);
    else if (c === '(' || c === '[') depth++;
    else if (c === ')' || c === ']') depth--;
    else if (depth === 0 && at(c)) {
      parts.push(text.slice(from, i));
      from = i + 1;
    }
  }
  parts.push(text.slice(from));
  return parts;
}

/** The index where the selector's last compound starts (after its last top-level combinator). */
function lastCompoundStart(selector: string): number {
  let depth = 0;
  let start = 0;
  for (let i = 0; i < selector.length; i++) {
    const c = selector[i];
    if (c === '\\') i++;
    else if (c === '"' || c === "'") i = Math.max(i, selector.indexOf(c, i + 1));
    else if (c === '(' || c === '[') depth++;
    else if (c === ')' || c === ']') depth--;
    else if (depth === 0 && (c === ' ' || c === '>' || c === '+' || c === '~' || c === '\n' || c === '\t')) start = i + 1;
  }
  return start;
}

type Part = { kind: 'id' | 'class' | 'attribute' | 'type' | 'universal' | 'pseudo-element' | 'pseudo-class' | 'nesting'; name: string; args: string | null; raw: string };

const legacyPseudoElements = new Set(['before', 'after', 'first-line', 'first-letter']);

/** A compound's simple selectors, or null for one this pass does not read. */
function compoundParts(compound: string): Part[] | null {
  const parts: Part[] = [];
  let i = 0;
  const name = () => {
    const from = i;
    while (i < compound.length && /[-\w\\\u0080-\uffff]/.test(compound.charAt(i))) i += compound.charAt(i) === '\\' ? 2 : 1;
    return compound.slice(from, i);
  };
  const bracket = (open: string, close: string) => {
    let depth = 0;
    const from = i;
    for (; i < compound.length; i++) {
      const c = compound[i];
      if (c === '\\') i++;
      else if (c === '"' || c === "'") i = compound.indexOf(c, i + 1);
      else if (c === open) depth++;
      else if (c === close && --depth === 0) return compound.slice(from + 1, i++);
      if (i < 0) return null;
    }
    return null;
  };
  while (i < compound.length) {
    const c = compound.charAt(i);
    const from = i;
    const count = parts.length;
    if (c === '.' || c === '#') {
      i++;
      parts.push({ kind: c === '.' ? 'class' : 'id', name: name(), args: null, raw: '' });
    } else if (c === '[') {
      const args = bracket('[', ']');
      if (args === null) return null;
      parts.push({ kind: 'attribute', name: '', args, raw: '' });
    } else if (c === '*') {
      i++;
      parts.push({ kind: 'universal', name: '*', args: null, raw: '' });
    } else if (c === '&') {
      i++;
      parts.push({ kind: 'nesting', name: '&', args: null, raw: '' });
    } else if (c === ':') {
      const element = compound[i + 1] === ':';
      i += element ? 2 : 1;
      const n = name();
      let args: string | null = null;
      if (compound[i] === '(') {
        args = bracket('(', ')');
        if (args === null) return null;
      }
      parts.push({ kind: element || legacyPseudoElements.has(n) ? 'pseudo-element' : 'pseudo-class', name: n.toLowerCase(), args, raw: '' });
    } else if (/[-\w\\\u0080-\uffff]/.test(c)) {
      parts.push({ kind: 'type', name: name(), args: null, raw: '' });
    } else return null;
    const added = parts[count];
    if (added) added.raw = compound.slice(from, i);
  }
  return parts;
}

const greater = (a: Specificity, b: Specificity) => a[0] - b[0] || a[1] - b[1] || a[2] - b[2];

/** A complex selector's specificity, or null where it holds something this pass does not count. */
export function specificity(selector: string): Specificity | null {
  const total: Specificity = [0, 0, 0];
  for (const compound of splitTop(selector.trim(), (c) => c === ' ' || c === '>' || c === '+' || c === '~')) {
    if (!compound) continue;
    const parts = compoundParts(compound);
    if (!parts) return null;
    for (const p of parts) {
      let s: Specificity;
      if (p.kind === 'id') s = [1, 0, 0];
      else if (p.kind === 'class' || p.kind === 'attribute') s = [0, 1, 0];
      else if (p.kind === 'type' || p.kind === 'pseudo-element') s = [0, 0, 1];
      else if (p.kind === 'universal') s = [0, 0, 0];
      else if (p.kind === 'nesting') return null;
      else if (p.name === 'where') s = [0, 0, 0];
      else if (['is', 'not', 'has', 'matches', '-webkit-any'].includes(p.name)) {
        s = [0, 0, 0];
        for (const arg of splitTop(p.args ?? '', (c) => c === ',')) {
          const a = specificity(arg);
          if (!a) return null;
          if (greater(a, s) > 0) s = a;
        }
      } else if (p.args !== null && (/^(host|slotted)/.test(p.name) || (p.name.startsWith('nth-') && /\sof\s/.test(p.args)))) return null;
      else s = [0, 1, 0];
      total[0] += s[0];
      total[1] += s[1];
      total[2] += s[2];
    }
  }
  return total;
}

/** Whether Chromium can file a compound under one of its own simple selectors. */
function filed(compound: string): boolean {
  const parts = compoundParts(compound);
  if (!parts) return true; // not read: left as it is
  return parts.some(
    (p) =>
      p.kind === 'id' ||
      p.kind === 'class' ||
      p.kind === 'attribute' ||
      p.kind === 'type' ||
      (p.kind === 'pseudo-class' && (p.name === 'is' || p.name === 'where') && splitTop(p.args ?? '', (c) => c === ',').length === 1 && filed(lastOf(p.args ?? ''))),
  );
}

const lastOf = (selector: string) => selector.trim().slice(lastCompoundStart(selector.trim()));

/** The selector split into one per argument of its last compound's `:where()`/`:is()`, or itself. */
export function splitSelector(selector: string): string[] {
  const trimmed = selector.trim();
  const start = lastCompoundStart(trimmed);
  const compound = trimmed.slice(start);
  if (filed(compound)) return [selector];
  const parts = compoundParts(compound);
  if (!parts) return [selector];
  // Where the chosen pseudo-class sits in the compound's text.
  let offset = 0;
  for (const p of parts) {
    const text = p.raw;
    if (p.kind === 'pseudo-class' && (p.name === 'is' || p.name === 'where')) {
      // An argument that cannot be filed may split itself (`thead tr :is(td,th)`).
      const args = splitTop(p.args ?? '', (c) => c === ',').flatMap((a) => (filed(lastOf(a)) ? [a.trim()] : splitSelector(a).map((x) => x.trim())));
      const worth = args.length >= 2 && args.length <= 12 && args.every((a) => a && filed(lastOf(a)));
      const counts = p.name === 'where' || (() => {
        const first = specificity(args[0] ?? '');
        return first !== null && args.every((a) => { const s = specificity(a); return s !== null && greater(s, first) === 0; });
      })();
      if (worth && counts) {
        const before = trimmed.slice(0, start + offset);
        const after = trimmed.slice(start + offset + text.length);
        return args.map((a) => `${before}:${p.name}(${a})${after}`);
      }
    }
    offset += text.length;
  }
  return [selector];
}

/**
 * A selector made of one `:where()`/`:is()` of a complex selector (`:where(.space-y-2>:not(:last-child))`,
 * a suffix allowed after it) written as that pseudo-class around each of its compounds
 * (`:where(.space-y-2)>:where(:not(:last-child))`): the same elements match, with the same
 * specificity (a `:where()` counts nothing; an `:is()` of a complex selector counts the sum of
 * its compounds, as each compound's own `:is()` does). Chromium then sees the ancestors'
 * classes and rejects the rule at once on elements without them (its ancestor filter does not
 * look inside a complex argument); the rule is still tried on every element, but for nothing
 * more than that check. Anything else (no ancestor with a class, id, attribute or tag) is
 * answered as it is.
 */
export function distributeComplex(selector: string): string {
  const trimmed = selector.trim();
  if (lastCompoundStart(trimmed) !== 0) return selector;
  const parts = compoundParts(trimmed);
  const first = parts?.[0];
  if (!parts || !first || first.kind !== 'pseudo-class' || (first.name !== 'where' && first.name !== 'is')) return selector;
  const args = splitTop(first.args ?? '', (c) => c === ',');
  if (args.length !== 1) return selector;
  const arg = args[0]!.trim();
  // The argument's compounds and the combinators between them (a run of spaces alone is a
  // descendant combinator; spaces around `>`, `+` or `~` belong to it).
  const compounds: string[] = [];
  const combinators: string[] = [];
  let depth = 0;
  let from = 0;
  let i = 0;
  while (i < arg.length) {
    const c = arg.charAt(i);
    if (c === '\\') i += 2;
    else if (c === '"' || c === "'") i = arg.indexOf(c, i + 1) < 0 ? arg.length : arg.indexOf(c, i + 1) + 1;
    else if (c === '(' || c === '[') (depth++, i++);
    else if (c === ')' || c === ']') (depth--, i++);
    else if (depth === 0 && /[\s>+~]/.test(c)) {
      compounds.push(arg.slice(from, i));
      const run = /^[\s>+~]+/.exec(arg.slice(i))![0];
      const symbols = run.replace(/\s/g, '');
      combinators.push(symbols === '' ? ' ' : symbols.length === 1 ? symbols : '?');
      i += run.length;
      from = i;
    } else i++;
  }
  compounds.push(arg.slice(from));
  if (compounds.length < 2 || compounds.some((c) => c === '' || c.includes('&')) || combinators.includes('?')) return selector;
  // Worth it only where an ancestor has a name the filter keeps (not `:scope > :first-child`).
  const named = (c: string) => compoundParts(c)?.some((p) => p.kind === 'class' || p.kind === 'id' || p.kind === 'attribute' || p.kind === 'type');
  if (!compounds.slice(0, -1).some(named)) return selector;
  const suffix = parts.slice(1).map((p) => p.raw).join('');
  const out = compounds.map((c, k) => `${k > 0 ? combinators[k - 1] : ''}:${first.name}(${c})`).join('') + suffix;
  const before = specificity(trimmed);
  const after = specificity(out);
  return before && after && greater(before, after) === 0 ? out : selector;
}

/**
 * A selector of a rule inside `@scope (<root>)` (`root` one class, no lower limit) of the form
 * daisyUI writes, `:where(:scope>:first-child)` or a list of such, written with the root's
 * class beside `:scope` and distributed (`:where(.join:scope)>:where(:first-child)`): every
 * scoping root has that class, so the same elements match, with the same specificity (none)
 * and the same scope; but the ancestor filter now sees the class, where a bare `:scope`
 * made the rule a full match on every element of every restyle. Anything else is answered
 * as it is.
 */
export function nameScopeRoot(selector: string, root: string): string[] {
  const trimmed = selector.trim();
  const parts = compoundParts(trimmed);
  if (lastCompoundStart(trimmed) !== 0 || parts?.length !== 1 || parts[0]!.kind !== 'pseudo-class' || parts[0]!.name !== 'where') return [selector];
  const out: string[] = [];
  for (const arg of splitTop(parts[0]!.args ?? '', (c) => c === ',')) {
    const a = arg.trim();
    // `:scope` first and only there, then a combinator.
    if (!/^:scope\s*[>+~\s]/.test(a) || a.slice(6).includes(':scope')) return [selector];
    const named = distributeComplex(`:where(${root}${a})`);
    if (named === `:where(${root}${a})`) return [selector];
    out.push(named);
  }
  return out;
}

/**
 * The style sheet's text with its unfiled selectors split (see above). Comments, strings and
 * declaration blocks are copied as they are; only the selector lists of rules at the top level
 * or inside at-rules change.
 */
export function splitUnfiledSelectors(css: string): string {
  let out = '';
  let i = 0;
  let prelude = 0; // where the current prelude starts
  let parens = 0;
  const stack: ('at' | 'style')[] = [];
  // Beside the stack: the class of each open `@scope (.x)` (no lower limit), '' for another
  // @scope, null for anything else.
  const scopes: (string | null)[] = [];
  while (i < css.length) {
    const c = css[i];
    if (c === '/' && css[i + 1] === '*') {
      const end = css.indexOf('*/', i + 2);
      i = end < 0 ? css.length : end + 2;
      continue;
    }
    if (c === '\\') {
      i += 2;
      continue;
    }
    if (c === '"' || c === "'") {
      let end = i + 1;
      while (end < css.length && css[end] !== c) end += css[end] === '\\' ? 2 : 1;
      i = end + 1;
      continue;
    }
    // Inside a value's brackets (an unquoted url(), a function) nothing opens or closes a block.
    if (c === '(') parens++;
    else if (c === ')') parens = Math.max(0, parens - 1);
    if (parens > 0 || c === '(' || c === ')') {
      i++;
      continue;
    }
    if (c === ';' || c === '}') {
      if (c === '}') (stack.pop(), scopes.pop());
      i++;
      out += css.slice(prelude, i);
      prelude = i;
      continue;
    }
    if (c === '{') {
      const head = css.slice(prelude, i);
      const text = head.trim();
      const isAt = head.replace(/\/\*[\s\S]*?\*\//g, '').trim().startsWith('@');
      const nested = stack.includes('style');
      if (!isAt && !nested && text && !/^(from|to)\b|^\d/.test(text) && !text.includes('/*')) {
        const selectors = splitTop(text, (ch) => ch === ',');
        const root = scopes.findLast((r) => r !== null) ?? '';
        const split = selectors
          .flatMap((s) => (root !== '' ? nameScopeRoot(s, root) : [s]))
          .flatMap(splitSelector)
          .map((s) => (filed(lastOf(s)) ? s : distributeComplex(s)));
        const lead = head.slice(0, head.indexOf(text));
        const same = split.length === selectors.length && split.every((s, k) => s === selectors[k]);
        out += same ? head : `${lead}${split.map((s) => s.trim()).join(',')}${head.slice(lead.length + text.length)}`;
      } else out += head;
      stack.push(isAt ? 'at' : 'style');
      // Another kind of @scope (a lower limit, another root) is its own scope: nothing inside is named.
      const scope = isAt && /^@scope\b/.test(text) ? (/^@scope\s*\(\s*(\.[-\w]+)\s*\)$/.exec(text)?.[1] ?? '') : null;
      scopes.push(scope);
      i++;
      out += '{';
      prelude = i;
      continue;
    }
    i++;
  }
  return out + css.slice(prelude);
}
