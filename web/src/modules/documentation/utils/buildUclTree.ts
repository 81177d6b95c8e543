import { UCL_DOC_TYPES, type UclDoc, type UclTypeNode } from './documentTypes';

const collator = new Intl.Collator('fr');

/**
 * The tree of the rule viewer: the types in their fixed order (a type without documents is
 * left out), their modules alphabetically, each module's documents by number as text (so
 * "10" comes before "9"), equal numbers in index order.
 */
export function buildUclTree(docs: readonly UclDoc[]): UclTypeNode[] {
  return UCL_DOC_TYPES.flatMap((type) => {
    const ofType = docs.filter((doc) => doc.type === type);
    if (ofType.length === 0) return [];
    const modules = [...new Set(ofType.map((doc) => doc.module))].sort(collator.compare);
    return [
      {
        type,
        docCount: ofType.length,
        modules: modules.map((module) => ({
          module,
          docs: ofType.filter((doc) => doc.module === module).sort((a, b) => collator.compare(a.number, b.number)),
        })),
      },
    ];
  });
}

/** The key of a module row: its type, "::" and its name. */
export function uclModuleKey(type: string, module: string): string {
  return `${type}::${module}`;
}

/** The type and module keys holding a document, or nothing when it is not in the tree. */
export function findUclBranch(tree: readonly UclTypeNode[], id: string | null): { type: string; module: string } | undefined {
  if (!id) return undefined;
  for (const node of tree)
    for (const module of node.modules)
      if (module.docs.some((doc) => doc.id === id)) return { type: node.type, module: uclModuleKey(node.type, module.module) };
  return undefined;
}
