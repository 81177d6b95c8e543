// The documents generated at build time from the core: one per registered rule, each indexed
// under its name and opening with its name and title, and one per server tool, which its
// catalogue id finds.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadNodeCore } from '../../../tools/nodeCore.ts';
import { attachCore } from '../../core/callCore';
import { documentationLibrary } from './state/documentationLibrary';
import { getUclDoc, resolveUclDocId } from './state/libraryLookups';
import * as coreOps from '../../core/ops.generated';

let rules: { name: string }[];
let tools: { key: string; uca: string; route?: string }[];

beforeAll(async () => {
  attachCore(await loadNodeCore());
  rules = coreOps.listRules();
  tools = coreOps.toolCatalog().tools;
});

describe('the generated rule and tool documents', () => {
  it('holds one indexed document per registered rule, titled as the index titles it', () => {
    const names = [...new Set(rules.map((r) => r.name))].sort();
    expect(names.length).toBeGreaterThan(0);
    const ruleDocs = documentationLibrary()
      .uclDocs.filter((d) => d.type !== 'PROGRESS' && !d.id.startsWith('UCA_OUTIL_'))
      .map((d) => d.id)
      .sort();
    expect(ruleDocs).toEqual(names);
    for (const name of names) {
      expect(resolveUclDocId(name)).toBe(name);
      const doc = getUclDoc(name)!;
      expect(doc.raw.split('\n', 1)[0]).toBe(`# ${name} : ${doc.title}`);
      expect(doc.raw).toMatch(/## Entité[\s\S]*## Déclencheurs[\s\S]*## Priorité[\s\S]*## Nom de commande/);
    }
  });

  it("finds each server tool's document by the tool's id", () => {
    const server = tools.filter((t) => t.uca !== '' && t.route);
    expect(server.length).toBeGreaterThan(0);
    for (const tool of server) {
      const id = resolveUclDocId(tool.uca);
      expect(id).toBe(`${tool.uca}_${tool.key}`);
      expect(getUclDoc(id)!.raw).toContain(`\`POST ${tool.route}\``);
    }
  });
});
