import type { UclTypeNode } from './documentTypes';
import { matchesAllTokens } from './searchTokens';

/**
 * The tree with only the documents whose key holds every token; emptied modules and types
 * go, and each type counts what is left. No token: the tree itself.
 */
export function filterUclTree(tree: readonly UclTypeNode[], tokens: readonly string[]): readonly UclTypeNode[] {
  if (tokens.length === 0) return tree;
  return tree.flatMap((node) => {
    const modules = node.modules.flatMap((module) => {
      const docs = module.docs.filter((doc) => matchesAllTokens(doc.search, tokens));
      return docs.length > 0 ? [{ module: module.module, docs }] : [];
    });
    const docCount = modules.reduce((sum, module) => sum + module.docs.length, 0);
    return docCount > 0 ? [{ type: node.type, docCount, modules }] : [];
  });
}
