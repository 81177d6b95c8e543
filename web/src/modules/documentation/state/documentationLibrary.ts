// The indexes and trees of the embedded documents, built once on first use and never changed
// afterwards. Tests and harnesses may give collections of their own before anything reads them.
import { EMBEDDED_COLLECTIONS } from '../embeddedCollections';
import { buildGuideTree } from '../utils/buildGuideTree';
import { buildUclTree } from '../utils/buildUclTree';
import type { DocNode, GuideFolder, ReleaseNote, UclDoc, UclTypeNode } from '../utils/documentTypes';
import { parseGuideDocument } from '../utils/parseGuideDocument';
import { parseProgressDocument } from '../utils/parseProgressDocument';
import { compareVersionsDesc, parseReleaseNote } from '../utils/parseReleaseNote';
import { parseRuleSpecDocument } from '../utils/parseRuleSpecDocument';
import type { DocumentationCollections } from './DocumentationCollections';

export interface DocumentationLibrary {
  uclDocs: readonly UclDoc[];
  uclById: ReadonlyMap<string, UclDoc>;
  /** The first indexed id of each code. */
  uclIdByCode: ReadonlyMap<string, string>;
  uclTree: readonly UclTypeNode[];
  guideById: ReadonlyMap<string, DocNode>;
  guideTree: readonly GuideFolder[];
  /** The guide's pictures by their full paths: the addresses the page shows them from. */
  guidePictures: Readonly<Record<string, string>>;
  /** Newest first. */
  releaseNotes: readonly ReleaseNote[];
}

/** Entries in ascending code-point order of their paths. */
function inPathOrder(collection: Readonly<Record<string, string>>): [string, string][] {
  return Object.entries(collection).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
}

function parsed<T>(collection: Readonly<Record<string, string>>, parse: (path: string, raw: string) => T | null): T[] {
  return inPathOrder(collection).flatMap(([path, raw]) => {
    const doc = parse(path, raw);
    return doc === null ? [] : [doc];
  });
}

export function buildDocumentationLibrary(collections: DocumentationCollections): DocumentationLibrary {
  const uclDocs = [...parsed(collections.ruleSpecs, parseRuleSpecDocument), ...parsed(collections.devDocs, parseProgressDocument)];
  const uclById = new Map<string, UclDoc>();
  const uclIdByCode = new Map<string, string>();
  for (const doc of uclDocs) {
    if (!uclById.has(doc.id)) uclById.set(doc.id, doc);
    if (!uclIdByCode.has(doc.code)) uclIdByCode.set(doc.code, doc.id);
  }
  const guideDocs = parsed(collections.userGuide, parseGuideDocument);
  return {
    uclDocs,
    uclById,
    uclIdByCode,
    uclTree: buildUclTree(uclDocs),
    guideById: new Map(guideDocs.map((doc) => [doc.id, doc])),
    guideTree: buildGuideTree(guideDocs),
    guidePictures: collections.guidePictures ?? {},
    releaseNotes: parsed(collections.releaseNotes, parseReleaseNote).sort((a, b) => compareVersionsDesc(a.version, b.version)),
  };
}

let collections: DocumentationCollections = EMBEDDED_COLLECTIONS;
let library: DocumentationLibrary | undefined;

export function documentationLibrary(): DocumentationLibrary {
  library ??= buildDocumentationLibrary(collections);
  return library;
}

/** Tests and harnesses: the collections the library is built from from now on. */
export function replaceDocumentationCollections(next: DocumentationCollections): void {
  collections = next;
  library = undefined;
}

/** Tests: the embedded collections again, after `replaceDocumentationCollections`. */
export function restoreEmbeddedDocumentationCollections(): void {
  replaceDocumentationCollections(EMBEDDED_COLLECTIONS);
}
