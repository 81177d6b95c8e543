// The guide and release notes the product ships, checked as the viewers read them: every
// page indexed and current, the guide opening on its first folder, each page's sections in
// order, its steps numbered and its "Voir aussi" naming pages that exist, every picture a page
// names compiled in (and taken by tools/guidePictures.mjs), every label it quotes a text of
// the screens, and a release note for the version the build carries. A failing check names
// the pages at fault.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { marked, type Token, type Tokens } from 'marked';
import { GUIDE_SHOTS } from '../../../tools/guidePictureShots.mjs';
import { EMBEDDED_COLLECTIONS } from './embeddedCollections';
import { buildDocumentationLibrary, documentationLibrary, type DocumentationLibrary } from './state/documentationLibrary';
import { guidePictureResolver } from './state/libraryLookups';
import { defaultGuideDocId } from './utils/buildGuideTree';
import { OBSOLETE_GUIDE_FOLDERS, USER_GUIDE_ROOT } from './utils/parseGuideDocument';
import { parseSectionHeading } from './utils/parseSectionHeading';
import { renderMarkdownSections } from './utils/renderMarkdownSections';
import { guidePicturePath, resolveGuidePicture } from './utils/resolveGuidePicture';

const SECTIONS = ['Objectif', 'Prérequis', 'Comment faire', 'Résultat', 'Cas particuliers', 'Voir aussi'];
const cmakeVersion = () => /project\(vorlane[^)]*VERSION\s+([\d.]+)/.exec(readFileSync(path.resolve(__dirname, '../../../../CMakeLists.txt'), 'utf8'))![1];
const pages = () => [...documentationLibrary().guideById.values()];
const level2 = (raw: string) => [...raw.matchAll(/^## (.*)$/gm)].map((m) => m[1]!.trim());
/** The addresses of a page's images, in the order it names them. */
const imagesOf = (raw: string): string[] => {
  const found: string[] = [];
  marked.walkTokens(marked.lexer(raw), (token: Token) => {
    if (token.type === 'image') found.push(token.href);
  });
  return found;
};
const pagePath = (id: string) => `${USER_GUIDE_ROOT}${id}.md`;

/** "<page> → <picture>" for each picture a page names that the library does not hold. */
function missingPictures(library: DocumentationLibrary): string[] {
  return [...library.guideById.values()].flatMap((p) =>
    imagesOf(p.raw).filter((src) => resolveGuidePicture(library.guidePictures, pagePath(p.id), src) === undefined).map((src) => `${p.id} → ${src}`),
  );
}

/** The pages whose sections do not come out of the viewer's conversion as they are written. */
function unparsedPages(library: DocumentationLibrary): string[] {
  return [...library.guideById.values()]
    .filter((p) => {
      const { toc } = renderMarkdownSections(p.raw, (src) => resolveGuidePicture(library.guidePictures, pagePath(p.id), src));
      return toc.map((entry) => entry.title).join('|') !== level2(p.raw).join('|');
    })
    .map((p) => p.id);
}

/** The pages whose "Comment faire" is not one numbered list (a picture between two steps ends the list, and the steps after it would count from 1 again). */
function brokenStepLists(library: DocumentationLibrary): string[] {
  return [...library.guideById.values()]
    .filter((p) => {
      const tokens = marked.lexer(p.raw);
      const start = tokens.findIndex((t) => t.type === 'heading' && t.depth === 2 && t.text === 'Comment faire');
      if (start < 0) return true;
      const end = tokens.findIndex((t, i) => i > start && t.type === 'heading' && t.depth <= 2);
      const body = tokens.slice(start + 1, end < 0 ? undefined : end).filter((t) => t.type !== 'space');
      return body.length !== 1 || body[0]!.type !== 'list' || !(body[0] as Tokens.List).ordered;
    })
    .map((p) => p.id);
}

/** The texts the screens can show: every file of the page's, the core's and the demo server's sources and text tables, and of the page's generators. */
function screenTexts(): { literal: string; templates: RegExp[] } {
  const root = path.resolve(__dirname, '../../../..');
  const files: string[] = [];
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        if (!['testing', 'content', 'node_modules'].includes(entry.name)) walk(full);
      } else if (/\.(ts|tsx|json|cpp|hpp)$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name)) files.push(full);
    }
  };
  // web/tools writes the rule documents the rule viewer shows.
  for (const dir of ['web/src', 'web/tools', 'core/src', 'core/data', 'devserver/src']) walk(path.join(root, dir));
  const texts = files.map((f) => readFileSync(f, 'utf8'));
  const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  // "Sauvegarder {{entity}}" shows as "Sauvegarder client": a text with a placeholder matches any filling.
  const templates = [...new Set(texts.flatMap((t) => [...t.matchAll(/"([^"\n]*\{\{\w+\}\}[^"\n]*)"/g)].map((m) => m[1]!)))].map(
    (t) => new RegExp(`^${t.replace(/[.…\s]+$/, '').split(/\{\{\w+\}\}/).map(escape).join('.+')}$`),
  );
  return { literal: texts.join('\n').replace(/\\'/g, "'").replace(/\u2019/g, "'"), templates };
}

/** Texts a page quotes that no screen writes as such: what the user types, and labels the page builds from parts. */
const QUOTED_NOT_SHOWN = new Set(['devis 063', 'Filtres prédéfinis Actifs', 'Sites propres = Oui', 'TVA 20 %']);

/** "<page> → « label »" for each label a page quotes between « » that no screen text holds. */
function unknownLabels(library: DocumentationLibrary, texts: { literal: string; templates: RegExp[] }): string[] {
  // A page may name the guide's own folders and pages.
  const guideNames = new Set([...library.guideTree.map((f) => f.label), ...[...library.guideById.values()].map((p) => p.title)]);
  return [...library.guideById.values()].flatMap((p) =>
    [...new Set([...p.raw.matchAll(/«\s*([^»]+?)\s*»/g)].map((m) => m[1]!.replace(/\u2019/g, "'").replace(/[.…\s]+$/, '')))]
      .filter((label) => label !== '' && !QUOTED_NOT_SHOWN.has(label) && !guideNames.has(label))
      .filter((label) => !label.split(/…|\.\.\./).map((part) => part.trim()).filter(Boolean).every((part) => texts.literal.includes(part)))
      .filter((label) => !texts.templates.some((t) => t.test(label)))
      .map((label) => `${p.id} → « ${label} »`),
  );
}

const seeAlso = (raw: string) => raw.slice(raw.indexOf('## Voir aussi')).split('\n').filter((l) => l.startsWith('- ')).map((l) => l.slice(2).trim());

const CHECKS: [string, () => unknown, unknown][] = [
  ['the guide has pages', () => pages().length > 0, true],
  ['every file under the guide root is an indexed page', () => documentationLibrary().guideById.size, Object.keys(EMBEDDED_COLLECTIONS.userGuide).length],
  ['no folder of the first edition', () => documentationLibrary().guideTree.filter((f) => OBSOLETE_GUIDE_FOLDERS.includes(f.prefix)).map((f) => f.folder), []],
  ['no obsolete page', () => pages().filter((p) => p.obsolete).map((p) => p.id), []],
  ['the folders, numbered 1 to 15', () => documentationLibrary().guideTree.map((f) => f.prefix), Array.from({ length: 15 }, (_, i) => String(i + 1))],
  ['two to six pages a folder', () => documentationLibrary().guideTree.filter((f) => f.docs.length < 2 || f.docs.length > 6).map((f) => f.folder), []],
  ['the guide opens on the first page of its first folder', () => defaultGuideDocId(documentationLibrary().guideTree), '1 - Premiers pas/01-se-connecter'],
  ['every page opens with its title', () => pages().filter((p) => !p.raw.startsWith('# ')).map((p) => p.id), []],
  ['every page has its sections, in order', () => pages().filter((p) => level2(p.raw).join('|') !== SECTIONS.join('|')).map((p) => p.id), []],
  ['every page converts to the sections it is written with', () => unparsedPages(documentationLibrary()), []],
  ['every "Comment faire" is a list of numbered steps', () =>
    pages().filter((p) => !/## Comment faire\n+1\. /.test(p.raw)).map((p) => p.id), []],
  ['every "Comment faire" is one numbered list, its pictures inside their steps', () => brokenStepLists(documentationLibrary()), []],
  ['every picture a page names is in the guide', () => missingPictures(documentationLibrary()), []],
  ['every label a page quotes is a text of the screens', () => unknownLabels(documentationLibrary(), screenTexts()), []],
  ['every picture a page shows comes out as an image', () =>
    pages().filter((p) => renderMarkdownSections(p.raw, guidePictureResolver(p.id)).html.includes('doc-missing-picture')).map((p) => p.id), []],
  ['every picture of the guide is named by a page', () => {
    const named = new Set(pages().flatMap((p) => imagesOf(p.raw).map((src) => guidePicturePath(pagePath(p.id), src))));
    return Object.keys(EMBEDDED_COLLECTIONS.guidePictures ?? {}).filter((file) => !named.has(file));
  }, []],
  ['every picture a page names is one the pictures script takes', () => {
    const taken = new Set(GUIDE_SHOTS.map((shot) => `${USER_GUIDE_ROOT}${shot.file}`));
    return pages().flatMap((p) => imagesOf(p.raw).filter((src) => !taken.has(guidePicturePath(pagePath(p.id), src) ?? '')).map((src) => `${p.id} → ${src}`));
  }, []],
  ['the guide has pictures', () => Object.keys(EMBEDDED_COLLECTIONS.guidePictures ?? {}).length > 0, true],
  ['every page file is named <nn>-<slug>', () => pages().filter((p) => !/^\d{2}-[a-z0-9-]+$/.test(p.fileName)).map((p) => p.id), []],
  ['every "Voir aussi" entry names a page of its folder', () =>
    pages().flatMap((p) => {
      const folder = p.id.slice(0, p.id.indexOf('/'));
      return seeAlso(p.raw).filter((name) => !documentationLibrary().guideById.has(`${folder}/${name}`)).map((name) => `${p.id} → ${name}`);
    }), []],
  ['the newest note is the version the build carries', () => documentationLibrary().releaseNotes[0]?.version, cmakeVersion()],
  ['the newest note covers a period', () => documentationLibrary().releaseNotes[0]?.period !== undefined, true],
  ['every section of the newest note has a kind badge', () =>
    level2(documentationLibrary().releaseNotes[0]!.raw).filter((h) => !['new', 'improve', 'fix', 'rework'].includes(parseSectionHeading(h).variant)), []],
];

const repoRoot = path.resolve(__dirname, '../../../..');
/** Whether a path of the checkout exists; a "*" in its last part matches any text. */
function existsInCheckout(relative: string): boolean {
  const full = path.join(repoRoot, relative);
  if (!relative.includes('*')) return existsSync(full);
  const pattern = new RegExp(`^${path.basename(full).split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('.*')}$`);
  return existsSync(path.dirname(full)) && readdirSync(path.dirname(full)).some((name) => pattern.test(name));
}

describe("the developers' guides", () => {
  const guides = Object.entries(EMBEDDED_COLLECTIONS.devDocs).filter(([file]) => /\/dev-\d+-[^/]*\.md$/.test(file));

  it('are listed in the rule viewer, under « Développement »', () => {
    expect(guides.length).toBeGreaterThan(0);
    const listed = documentationLibrary().uclDocs.filter((d) => d.module === 'Développement').map((d) => d.id);
    expect(listed.sort()).toEqual(guides.map(([file]) => path.basename(file, '.md')).sort());
  });

  it('name only paths of the checkout that exist', () => {
    const named = guides.flatMap(([file, raw]) =>
      [...raw.matchAll(/`([^`]+)`/g)]
        .flatMap((m) => m[1]!.split(/\s+/))
        .filter((token) => /^(core|web|desktop|devserver|bench|scripts)\//.test(token) && !token.includes('<'))
        .map((token) => ({ file: path.basename(file), token: token.replace(/[/,]+$/, '') })),
    );
    expect(named.length).toBeGreaterThan(0);
    expect(named.filter(({ token }) => !existsInCheckout(token)).map(({ file, token }) => `${file} → ${token}`)).toEqual([]);
  });
});

describe('the checks of the guide', () => {
  const page = (body: string) => `# Page\n\n## Objectif\nx\n\n## Comment faire\n1. ${body}\n`;
  const library = buildDocumentationLibrary({
    ruleSpecs: {},
    devDocs: {},
    releaseNotes: {},
    userGuide: {
      '/dev-docs/6 - Manuel Utilisateur/2 - Clients/01-trouver.md': page('Voir.\n\n![La liste](images/liste.png)'),
      '/dev-docs/6 - Manuel Utilisateur/2 - Clients/02-creer.md': page('Voir.\n\n![La fiche](images/fiche.png)'),
      '/dev-docs/6 - Manuel Utilisateur/2 - Clients/03-rien.md': '# Sans titres de section\n\n#Objectif\ntexte',
    },
    guidePictures: { '/dev-docs/6 - Manuel Utilisateur/2 - Clients/images/liste.png': '/assets/liste.png' },
  });

  it('name the page that names a missing picture, and the picture', () => {
    expect(missingPictures(library)).toEqual(['2 - Clients/02-creer → images/fiche.png']);
  });

  it('name a page that quotes a label no screen shows', () => {
    const texts = { literal: 'Ajouter\nFacture créée.', templates: [/^Sauvegarder .+$/] };
    const quoting = buildDocumentationLibrary({
      ruleSpecs: {},
      devDocs: {},
      releaseNotes: {},
      userGuide: { '/dev-docs/6 - Manuel Utilisateur/2 - Clients/01-cite.md': page('« Ajouter », « Sauvegarder client », « Facture créée. », « Ajouter… », « Imprimer tout ».') },
    });
    expect(unknownLabels(quoting, texts)).toEqual(['2 - Clients/01-cite → « Imprimer tout »']);
  });

  it('name a page whose picture sits between two steps', () => {
    const steps = (between: string) => `# P\n\n## Comment faire\n1. Un.\n\n${between}\n\n2. Deux.\n\n## Résultat\nx\n`;
    const pair = buildDocumentationLibrary({
      ruleSpecs: {},
      devDocs: {},
      releaseNotes: {},
      userGuide: {
        '/dev-docs/6 - Manuel Utilisateur/2 - Clients/01-dedans.md': steps('   ![La liste](images/liste.png)'),
        '/dev-docs/6 - Manuel Utilisateur/2 - Clients/02-entre.md': steps('![La liste](images/liste.png)'),
      },
    });
    expect(brokenStepLists(pair)).toEqual(['2 - Clients/02-entre']);
  });

  it('pass a page whose sections come out as written', () => {
    expect(unparsedPages(library)).toEqual([]);
  });
});

describe('the shipped guide and release notes', () => {
  it.each(CHECKS)('%s', (_, actual, expected) => {
    expect(actual()).toEqual(expected);
  });
});
