import type { DocNode, GuideFolder } from './documentTypes';
import { foldSearchText } from './foldSearchText';
import { matchesAllTokens } from './searchTokens';
import { OBSOLETE_GUIDE_FOLDERS, splitGuideFolder } from './parseGuideDocument';

const numeric = new Intl.Collator('fr', { numeric: true });

/**
 * The guide's folders by number (an unnumbered folder first; two folders of one number in
 * path order), each folder's pages by file name with numbers compared as numbers. The pages
 * come in path order.
 */
export function buildGuideTree(docs: readonly DocNode[]): GuideFolder[] {
  const byFolder = new Map<string, DocNode[]>();
  for (const doc of docs) {
    const folder = doc.id.slice(0, doc.id.indexOf('/'));
    const pages = byFolder.get(folder);
    if (pages) pages.push(doc);
    else byFolder.set(folder, [doc]);
  }
  return [...byFolder]
    .map(([folder, pages]) => {
      const { prefix, label } = splitGuideFolder(folder);
      return {
        folder,
        prefix,
        label,
        searchLabel: foldSearchText(label),
        obsolete: OBSOLETE_GUIDE_FOLDERS.includes(prefix),
        docs: [...pages].sort((a, b) => numeric.compare(a.fileName, b.fileName)),
      };
    })
    .sort((a, b) => numeric.compare(a.prefix, b.prefix));
}

/** The first page of the first folder still current, else of the first folder. */
export function defaultGuideDocId(tree: readonly GuideFolder[]): string | undefined {
  return (tree.find((folder) => !folder.obsolete) ?? tree[0])?.docs[0]?.id;
}

/**
 * The folders with only the pages whose title or folder label holds every token; emptied
 * folders go. No token: the tree itself.
 */
export function filterGuideTree(tree: readonly GuideFolder[], tokens: readonly string[]): readonly GuideFolder[] {
  if (tokens.length === 0) return tree;
  return tree.flatMap((folder) => {
    const docs = folder.docs.filter((doc) => matchesAllTokens(`${doc.search} ${folder.searchLabel}`, tokens));
    return docs.length > 0 ? [{ ...folder, docs }] : [];
  });
}
