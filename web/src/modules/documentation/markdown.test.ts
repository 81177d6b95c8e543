// @vitest-environment jsdom
// How a markdown document becomes the sections, badges, callouts and sanitised HTML that the
// documentation pages show, and how a guide page's images find their pictures.
import { describe, expect, it } from 'vitest';
import { renderMarkdownSections } from './utils/renderMarkdownSections';
import { guidePicturePath, resolveGuidePicture } from './utils/resolveGuidePicture';

const RELEASE_NOTE = [
  '# v2026.4.1',
  '',
  '## Fiche Site (nouveau)',
  'La fiche site a son onglet.',
  '',
  '## Planning (amélioration)',
  'Plus rapide.',
  '',
  'Période couverte : 2026-03-19 → 2026-03-27',
].join('\n');

interface Case {
  markdown: string;
  contains?: string[];
  excludes?: string[];
  toc?: { id: string; title: string; variant: string }[];
}

const CASES: [string, Case][] = [
  ['a release note: hero, two sections with badges, footer', {
    markdown: RELEASE_NOTE,
    contains: [
      '<div class="pn-hero"><h1>v2026.4.1</h1>',
      '<div class="pn-section" id="pn-sec-0"><div class="pn-section-head"><h2>Fiche Site</h2><span class="pn-badge pn-badge-new">Nouveau</span></div>',
      '<div class="pn-section" id="pn-sec-1"><div class="pn-section-head"><h2>Planning</h2><span class="pn-badge pn-badge-improve">Amélioration</span></div>',
      '<div class="pn-footer">Période couverte : 2026-03-19 → 2026-03-27</div>',
    ],
    excludes: ['<p>Période couverte'],
    toc: [{ id: 'pn-sec-0', title: 'Fiche Site', variant: 'new' }, { id: 'pn-sec-1', title: 'Planning', variant: 'improve' }],
  }],
  ['a kind outside the rules is a neutral badge of its text; no parentheses, no badge', {
    markdown: '## Divers (interne)\nx\n\n## Divers\ny',
    contains: ['<h2>Divers</h2><span class="pn-badge pn-badge-neutral">interne</span></div>', '<h2>Divers</h2></div>'],
    toc: [{ id: 'pn-sec-0', title: 'Divers', variant: 'neutral' }, { id: 'pn-sec-1', title: 'Divers', variant: 'neutral' }],
  }],
  ['the kinds, in their order', {
    markdown: '## A (corrigé)\n## B (bug fix)\n## C (refonte)\n## D (renommage)\n## E (ajout et correction)',
    contains: ['pn-badge-fix">Correction', 'pn-badge-rework">Refonte', 'pn-badge-rename">Renommage', 'pn-badge-new">Nouveau'],
    toc: [
      { id: 'pn-sec-0', title: 'A', variant: 'fix' }, { id: 'pn-sec-1', title: 'B', variant: 'fix' }, { id: 'pn-sec-2', title: 'C', variant: 'rework' },
      { id: 'pn-sec-3', title: 'D', variant: 'rename' }, { id: 'pn-sec-4', title: 'E', variant: 'new' },
    ],
  }],
  ['only the last parentheses give the kind', {
    markdown: '## Onglets paresseux (Lazy Tabs) (nouveau)\nx',
    contains: ['<h2>Onglets paresseux (Lazy Tabs)</h2><span class="pn-badge pn-badge-new">Nouveau</span>'],
    toc: [{ id: 'pn-sec-0', title: 'Onglets paresseux (Lazy Tabs)', variant: 'new' }],
  }],
  ['level-3 headings only: no section, rules and period shown in place', {
    markdown: '### Un\ntexte\n\n---\n\n### Deux\n\nPériode couverte : 2026-01-01 → 2026-01-02',
    contains: ['<h3>Un</h3>', '<hr>', '<h3>Deux</h3>', '<p>Période couverte'],
    excludes: ['pn-section', 'pn-hero', 'pn-footer'],
    toc: [],
  }],
  ['horizontal rules between sections are dropped', { markdown: '## A\nx\n\n---\n\n## B\ny', excludes: ['<hr>'] }],
  ['a link shows its text only', { markdown: 'Voir [la remise](UCL_DEVIS_02_LegacyDiscount.md) et https://example.test', contains: ['Voir la remise et https://example.test'], excludes: ['<a', 'href'] }],
  ['task items lose their boxes; a list from 3 numbers from 1', {
    markdown: '- [x] fait\n- [ ] à faire\n\n3. trois\n4. quatre',
    contains: ['fait</li>', 'à faire</li>', '<ol>\n<li>trois</li>'],
    excludes: ['<input', 'checkbox', 'start='],
  }],
  ['table alignment is not kept', { markdown: '| a | b |\n|:--|--:|\n| 1 | 2 |', contains: ['<th>a</th>', '<td>2</td>'], excludes: ['align'] }],
  ['a single line break stays a break', { markdown: 'un\ndeux', contains: ['un<br>deux'] }],
  ['a construction sign makes a warning callout', { markdown: '> 🚧 **En cours de développement**\n> bientôt', contains: ['<blockquote class="callout callout-warning">', '<strong>En cours de développement</strong>'] }],
  ['information, success and plain callouts', {
    markdown: '> ℹ️ info\n\n---\n\n> ✅ fait\n\n---\n\n> rien',
    contains: ['<blockquote class="callout callout-info">', '<blockquote class="callout callout-success">', '<blockquote class="callout">\n<p>rien'],
  }],
  ['markup in a section heading shows as typed', { markdown: '## <b>Gras</b> (nouveau)\nx', contains: ['<h2>&lt;b&gt;Gras&lt;/b&gt;</h2>'], excludes: ['<b>Gras'] }],
  ['scripts, image handlers and frames are removed', {
    markdown: '## A\n<script>alert(1)</script>\n\n<img src="x" onerror="alert(2)">\n\n<iframe src="https://example.test"></iframe>\n\n<p onclick="x()" style="color: red">gardé</p>',
    contains: ['<p style="color: red">gardé</p>'],
    excludes: ['<script', 'alert', '<img', 'onerror', '<iframe', 'onclick'],
  }],
  ['an empty document', { markdown: '', contains: [], toc: [] }],
];

describe('renderMarkdownSections', () => {
  it.each(CASES)('%s', (_, { markdown, contains = [], excludes = [], toc }) => {
    const result = renderMarkdownSections(markdown);
    for (const part of contains) expect(result.html).toContain(part);
    for (const part of excludes) expect(result.html).not.toContain(part);
    if (toc) expect(result.toc).toEqual(toc);
  });
});

describe("a guide page's pictures", () => {
  const PAGE = '/dev-docs/6 - Manuel Utilisateur/2 - Clients/01-trouver-un-client.md';
  const PICTURES = {
    '/dev-docs/6 - Manuel Utilisateur/2 - Clients/images/liste.png': '/assets/liste-1a2b.png',
    '/dev-docs/6 - Manuel Utilisateur/1 - Premiers pas/images/board.png': 'data:image/png;base64,AAAA',
  };
  const render = (markdown: string) => renderMarkdownSections(markdown, (src) => resolveGuidePicture(PICTURES, PAGE, src)).html;

  it.each([
    ['a path beside the page', 'images/liste.png', '/dev-docs/6 - Manuel Utilisateur/2 - Clients/images/liste.png'],
    ['a path through another folder, written with escapes', '../1%20-%20Premiers%20pas/images/board.png', '/dev-docs/6 - Manuel Utilisateur/1 - Premiers pas/images/board.png'],
    ['a dot segment', './images/liste.png', '/dev-docs/6 - Manuel Utilisateur/2 - Clients/images/liste.png'],
    ['an address elsewhere', 'https://example.test/x.png', undefined],
    ['a path from the root', '/assets/liste-1a2b.png', undefined],
    ['a data address', 'data:image/png;base64,AAAA', undefined],
  ])('%s', (_, src, expected) => {
    expect(guidePicturePath(PAGE, src)).toBe(expected);
  });

  it('shows a picture compiled into the page, in a section, with its text as its alternative', () => {
    const html = render('## Comment faire\n1. Ouvrez la liste.\n\n![La liste des clients](images/liste.png)\n\n![Le tableau](<../1 - Premiers pas/images/board.png>)');
    expect(html).toContain('<img class="doc-picture" src="/assets/liste-1a2b.png" alt="La liste des clients">');
    expect(html).toContain('src="data:image/png;base64,AAAA"');
  });

  it('names a missing picture in its place and loads nothing from elsewhere', () => {
    const html = render('## A\n![La fiche client](images/fiche.png)\n\n![Ailleurs](https://example.test/x.png)\n\n<img src="https://example.test/y.png">');
    expect(html).toContain('<span class="doc-missing-picture">La fiche client</span>');
    expect(html).toContain('<span class="doc-missing-picture">Ailleurs</span>');
    expect(html).not.toContain('<img');
    expect(html).not.toContain('example.test');
  });

  it('keeps markup images out even beside a picture that shows', () => {
    const html = render('## A\n![Liste](images/liste.png)\n\n<img src="x" onerror="alert(1)">');
    expect(html.match(/<img/g)).toHaveLength(1);
    expect(html).not.toContain('onerror');
  });
});
