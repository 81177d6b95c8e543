// The guide and release notes the product ships, checked as the viewers read them: every
// page indexed and current, the guide opening on its first folder, each page's sections in
// order and its "Voir aussi" naming pages that exist, and a release note for the version the
// build carries.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { EMBEDDED_COLLECTIONS } from './embeddedCollections';
import { documentationLibrary } from './state/documentationLibrary';
import { defaultGuideDocId } from './utils/buildGuideTree';
import { OBSOLETE_GUIDE_FOLDERS } from './utils/parseGuideDocument';
import { parseSectionHeading } from './utils/parseSectionHeading';

const SECTIONS = ['Objectif', 'Prérequis', 'Comment faire', 'Résultat', 'Voir aussi'];
const cmakeVersion = () => /project\(vorlane[^)]*VERSION\s+([\d.]+)/.exec(readFileSync(path.resolve(__dirname, '../../../../CMakeLists.txt'), 'utf8'))![1];
const pages = () => [...documentationLibrary().guideById.values()];
const level2 = (raw: string) => [...raw.matchAll(/^## (.*)$/gm)].map((m) => m[1]!.trim());
const seeAlso = (raw: string) => raw.slice(raw.indexOf('## Voir aussi')).split('\n').filter((l) => l.startsWith('- ')).map((l) => l.slice(2).trim());

const CHECKS: [string, () => unknown, unknown][] = [
  ['the guide has pages', () => pages().length > 0, true],
  ['every file under the guide root is an indexed page', () => documentationLibrary().guideById.size, Object.keys(EMBEDDED_COLLECTIONS.userGuide).length],
  ['no folder of the first edition', () => documentationLibrary().guideTree.filter((f) => OBSOLETE_GUIDE_FOLDERS.includes(f.prefix)).map((f) => f.folder), []],
  ['no obsolete page', () => pages().filter((p) => p.obsolete).map((p) => p.id), []],
  ['the folders, numbered 1 to 11', () => documentationLibrary().guideTree.map((f) => f.prefix), ['1', '2', '3', '4', '5', '6', '7', '8', '9', '10', '11']],
  ['two to four pages a folder', () => documentationLibrary().guideTree.filter((f) => f.docs.length < 2 || f.docs.length > 4).map((f) => f.folder), []],
  ['the guide opens on the first page of its first folder', () => defaultGuideDocId(documentationLibrary().guideTree), '1 - Premiers pas/01-se-connecter'],
  ['every page opens with its title', () => pages().filter((p) => !p.raw.startsWith('# ')).map((p) => p.id), []],
  ['every page has the five sections, in order', () => pages().filter((p) => level2(p.raw).join('|') !== SECTIONS.join('|')).map((p) => p.id), []],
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

describe('the shipped guide and release notes', () => {
  it.each(CHECKS)('%s', (_, actual, expected) => {
    expect(actual()).toEqual(expected);
  });
});
