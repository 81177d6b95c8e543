// @vitest-environment jsdom
// The style sheet pass that splits selectors Chromium would try on every element into ones it
// files by class: what it splits and what it leaves, that a split selector matches exactly the
// elements the original did, and that a sheet's other text comes through as it was.
import { describe, expect, it } from 'vitest';
import { distributeComplex, nameScopeRoot, specificity, splitSelector, splitUnfiledSelectors } from '../tools/cssRuleBuckets.ts';

describe('splitSelector', () => {
  it.each([
    // A :where() of filed arguments in the last compound: one selector per argument.
    ['.menu :where(li ul,li menu)', ['.menu :where(li ul)', '.menu :where(li menu)']],
    ['.menu :where(li ul,li menu):before', ['.menu :where(li ul):before', '.menu :where(li menu):before']],
    ['.table :where(th,td)', ['.table :where(th)', '.table :where(td)']],
    // An :is() whose arguments count the same, the pseudo-element kept on each part.
    [':is(.checkbox:checked,.checkbox[aria-checked=true]):before', [':is(.checkbox:checked):before', ':is(.checkbox[aria-checked=true]):before']],
    [':is(input.input,.input input)::-webkit-datetime-edit', [':is(input.input)::-webkit-datetime-edit', ':is(.input input)::-webkit-datetime-edit']],
    [':is(.menu :where(li>details>summary),.menu :where(li>.menu-dropdown-toggle)):after', [':is(.menu :where(li>details>summary)):after', ':is(.menu :where(li>.menu-dropdown-toggle)):after']],
    // An argument that splits itself first.
    ['.table :where(thead tr :is(td,th),tfoot td)', ['.table :where(thead tr :is(td))', '.table :where(thead tr :is(th))', '.table :where(tfoot td)']],
    // Escaped class names stay whole.
    ['.x :where(.space-y-0\\.5,.hover\\:a)', ['.x :where(.space-y-0\\.5)', '.x :where(.hover\\:a)']],
    // Left as they are: an :is() whose arguments count differently (splitting would change
    // which declaration wins), a compound already filed, an argument that cannot be filed
    // either, and one argument alone.
    [':is(.select,.select select)', [':is(.select,.select select)']],
    ['.btn:is(:hover,:focus)', ['.btn:is(:hover,:focus)']],
    [':where(.space-y-1>:not(:last-child))', [':where(.space-y-1>:not(:last-child))']],
    [':where(:focus,:hover)', [':where(:focus,:hover)']],
    [':where(.btn)', [':where(.btn)']],
  ])('%s', (selector, parts) => {
    expect(splitSelector(selector)).toEqual(parts);
  });

  it('counts specificity as the browser does for the forms it splits', () => {
    expect(specificity(':is(.a,#b) li::before')).toEqual([1, 0, 2]);
    expect(specificity('.menu :where(li:not(.menu-title)>:not(ul,menu,.btn))')).toEqual([0, 1, 0]);
    expect(specificity('input.input:checked[type=x]:not(.y)')).toEqual([0, 4, 1]);
    expect(specificity('.x:nth-child(2n of .y)')).toBeNull();
  });

  it('matches exactly the elements the original matched', () => {
    document.body.innerHTML = `
      <ul class="menu"><li><a class="btn">a</a><ul><li class="menu-title"><span>t</span></li></ul><menu><li><details><summary>s</summary></details></li></menu></li></ul>
      <table class="table"><thead><tr><th>h</th></tr></thead><tbody><tr><td>d</td></tr></tbody><tfoot><tr><td>f</td></tr></tfoot></table>
      <div class="input"><input class="input" type="checkbox" checked><input aria-checked="true" class="checkbox"><span class="checkbox"></span></div>`;
    const selectors = [
      '.menu :where(li ul,li menu)',
      '.menu :where(li>details>summary:not(.menu-title),li:not(.menu-title)>.btn)',
      '.table :where(thead tr th,tbody tr:not(:last-child) td)',
      '.table :where(thead tr :is(td,th),tbody tr:not(:last-child) :is(td,th))',
      ':is(.checkbox:checked,.checkbox[aria-checked=true])',
      ':is(input.input,.input input)',
      '.table :where(thead,tfoot) :where(th,td)',
    ];
    const all = [...document.body.querySelectorAll('*')];
    for (const selector of selectors) {
      const parts = splitSelector(selector);
      expect(parts.length, selector).toBeGreaterThan(1);
      const original = all.filter((e) => e.matches(selector));
      expect(original.length, selector).toBeGreaterThan(0);
      expect(all.filter((e) => parts.some((p) => e.matches(p))), selector).toEqual(original);
    }
  });
});

describe('distributeComplex', () => {
  it.each([
    // One :where()/:is() of a complex selector: the pseudo-class around each compound, the
    // combinators (and what follows the pseudo-class) kept.
    [':where(.space-y-1>:not(:last-child))', ':where(.space-y-1)>:where(:not(:last-child))'],
    [':where(.space-y-0\\.5 > :not(:last-child))', ':where(.space-y-0\\.5)>:where(:not(:last-child))'],
    [':is(.table-zebra tbody tr.row-hover):hover', ':is(.table-zebra) :is(tbody) :is(tr.row-hover):hover'],
    [':where(.a ~ [data-x="1 > 2"] + :not(.b, .c))::after', ':where(.a)~:where([data-x="1 > 2"])+:where(:not(.b, .c))::after'],
    [':is(.menu :where(li>details>summary)):after', ':is(.menu) :is(:where(li>details>summary)):after'],
    // Left as they are: several arguments, no named ancestor, a prefix before the pseudo-class,
    // a nesting selector, one compound alone.
    [':where(.a>.b,.c>.d)', ':where(.a>.b,.c>.d)'],
    [':where(:scope>:first-child)', ':where(:scope>:first-child)'],
    ['.x :where(.a>.b)', '.x :where(.a>.b)'],
    [':where(& > .a)', ':where(& > .a)'],
    [':is(.a:hover)', ':is(.a:hover)'],
  ])('%s', (selector, expected) => {
    expect(distributeComplex(selector)).toBe(expected);
  });

  it('matches exactly the elements the original matched, with its specificity', () => {
    document.body.innerHTML = `
      <div class="space-y-1"><p>a</p><p class="b">b</p><div class="space-y-1"><span>c</span></div></div>
      <table class="table-zebra"><tbody><tr class="row-hover"><td>x</td></tr><tr><td>y</td></tr></tbody></table>
      <i class="a"></i><em data-x="1 > 2"></em><u></u><em data-x="1 > 2"></em><u class="c"></u>
      <section class="space-y-1"><div><p>nested, not a child</p></div></section>`;
    const all = [...document.body.querySelectorAll('*')];
    for (const selector of [':where(.space-y-1>:not(:last-child))', ':is(.table-zebra tbody tr.row-hover)', ':is(.space-y-1 div p)', ':where(.a ~ em + u)']) {
      const out = distributeComplex(selector);
      expect(out, selector).not.toBe(selector);
      expect(specificity(out), selector).toEqual(specificity(selector));
      const original = all.filter((e) => e.matches(selector));
      expect(original.length, selector).toBeGreaterThan(0);
      expect(all.filter((e) => e.matches(out)), selector).toEqual(original);
    }
  });
});

describe('nameScopeRoot', () => {
  it.each([
    [':where(:scope>:first-child)', [':where(.join:scope)>:where(:first-child)']],
    [':where(:scope>:focus,:scope>:has(:focus))', [':where(.join:scope)>:where(:focus)', ':where(.join:scope)>:where(:has(:focus))']],
    [':where(:scope > .btn:hover)', [':where(.join:scope)>:where(.btn:hover)']],
    [':where(:scope .a > .b)', [':where(.join:scope) :where(.a)>:where(.b)']],
    // Left as they are: :scope not first or not alone, no combinator, anything but one :where().
    [':where(.a > :scope)', [':where(.a > :scope)']],
    [':where(:scope > .a, .b > .c)', [':where(:scope > .a, .b > .c)']],
    [':where(:scope)', [':where(:scope)']],
    [':scope > .a', [':scope > .a']],
    [':where(:scope > .a):hover', [':where(:scope > .a):hover']],
  ])('%s', (selector, parts) => {
    expect(nameScopeRoot(selector, '.join')).toEqual(parts);
  });

  it('matches exactly the elements the original matched within the scope', () => {
    document.body.innerHTML = `
      <div class="join"><button class="btn">a</button><span><b>b</b></span><i>c</i></div>
      <div class="other"><button class="btn">x</button><i>y</i></div>
      <div class="join"><em>only</em></div>`;
    const all = [...document.body.querySelectorAll('*')];
    // A rule inside @scope (.join): :scope is a .join root (jsdom has no @scope; the root is marked instead).
    for (const selector of [':where(:scope>:first-child)', ':where(:scope>:last-child)', ':where(:scope>:only-child)', ':where(:scope>:not(:first-child))', ':where(:scope :is(b))']) {
      const parts = nameScopeRoot(selector, '.join');
      expect(parts.join(), selector).not.toBe(selector);
      const matched = (list: string[]) => {
        const out: Element[] = [];
        for (const root of document.querySelectorAll('.join')) {
          root.setAttribute('data-root', '');
          for (const e of all) if (root.contains(e) && root !== e && list.some((p) => e.matches(p.replaceAll(':scope', '[data-root]')))) out.push(e);
          root.removeAttribute('data-root');
        }
        return out;
      };
      expect(matched([selector]).length, selector).toBeGreaterThan(0);
      expect(matched(parts), selector).toEqual(matched([selector]));
      expect(parts.every((p) => specificity(p.replaceAll(':scope', '[data-root]'))?.join() === '0,0,0'), selector).toBe(true);
    }
  });
});

describe('splitUnfiledSelectors', () => {
  it('rewrites only the selector lists of top-level rules and rules in at-rules', () => {
    const sheet = [
      '/* .a :where(b,c) { } */',
      '@layer utilities{.table :where(th,td){padding:1px}@media (hover:hover){.table :where(th,td):hover{content:"{ .x :where(y,z) }"}}}',
      '@scope (.join) { :where(:scope>:first-child) { --r: 1 } }',
      '.card { & :where(h1,h2) { margin: 0 } color: red; }',
      '@keyframes k { 0%, 50% { opacity: 0 } to { opacity: 1 } }',
      '.keep, .menu :where(li ul,li menu) { background: url("a;b{c}.png") }',
      ':where(.space-y-2>:not(:last-child)), .filed { margin: 0 }',
      '@scope (.join) { @media (hover:hover) { :where(:scope>.btn:hover,:scope>:has(.btn:hover)) { z-index: 1 } } }',
      '@scope (.join) to (.end) { :where(:scope>:first-child) { --r: 2 } }',
      '@scope (.a) { @scope ([b]) { :where(:scope>:first-child) { --r: 3 } } }',
    ].join('\n');
    expect(splitUnfiledSelectors(sheet)).toBe(
      [
        '/* .a :where(b,c) { } */',
        '@layer utilities{.table :where(th),.table :where(td){padding:1px}@media (hover:hover){.table :where(th):hover,.table :where(td):hover{content:"{ .x :where(y,z) }"}}}',
        '@scope (.join) { :where(.join:scope)>:where(:first-child) { --r: 1 } }',
        '.card { & :where(h1,h2) { margin: 0 } color: red; }',
        '@keyframes k { 0%, 50% { opacity: 0 } to { opacity: 1 } }',
        '.keep,.menu :where(li ul),.menu :where(li menu) { background: url("a;b{c}.png") }',
        ':where(.space-y-2)>:where(:not(:last-child)),.filed { margin: 0 }',
        '@scope (.join) { @media (hover:hover) { :where(.join:scope)>:where(.btn:hover),:where(.join:scope)>:where(:has(.btn:hover)) { z-index: 1 } } }',
        '@scope (.join) to (.end) { :where(:scope>:first-child) { --r: 2 } }',
        '@scope (.a) { @scope ([b]) { :where(:scope>:first-child) { --r: 3 } } }',
      ].join('\n'),
    );
  });

  it('copies strings, escapes, custom property blocks and unquoted urls as they are', () => {
    const sheet = '.a{color:red}\n@media print{.b>.c::after{content:"\\"}"}}\n:root{--x:{a:b}}\n.d{background:url(data:x;y{z})}.e :where(f,g){}\n';
    expect(splitUnfiledSelectors(sheet)).toBe(sheet.replace('.e :where(f,g)', '.e :where(f),.e :where(g)'));
  });
});
