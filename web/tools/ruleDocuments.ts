// Writes the rule viewer's generated documents: one per rule registered in the core (from
// `listRules` of the WebAssembly core under Node) and one per server tool of the tools page's
// catalogue. They are rebuilt by every page build and never edited by hand: a document whose
// rule left the registry is removed, and a file is written only when its text changed, so an
// unchanged registry leaves the page's inputs untouched.
import { existsSync, mkdirSync, readdirSync, readFileSync, rmdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ruleSpecTitle } from '../src/modules/documentation/utils/parseRuleSpecDocument.ts';
import { capitalizeWord } from '../src/modules/documentation/utils/identifierWords.ts';
import { escapeMarkdownText } from '../src/modules/documentation/utils/escapeMarkdownText.ts';
import { loadNodeCore } from './nodeCore.ts';
import { checkRuleDescriptions, readDescriptionFiles, type RuleDescription } from './ruleDescriptions.ts';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const labelsDir = path.resolve(webDir, '../core/data/labels');
export const GENERATED_DOCS_DIR = path.join(webDir, 'dev-docs/4 - Spécifications/42 - Use Cases');

interface RegisteredRule {
  entity: string;
  triggers: string[];
  commandName?: string;
  priority: number;
  name: string;
}

interface ToolParam {
  key: string;
  control: string;
  defaultValue?: unknown;
  required?: boolean;
  suffix?: string;
  min?: number;
  max?: number;
}

interface Tool {
  key: string;
  section: string;
  uca: string;
  destructive: boolean;
  route?: string;
  params?: ToolParam[];
}

type Texts = Record<string, unknown>;

const TRIGGER_TEXTS: Record<string, string> = {
  __CREATION__: "à la création de l'enregistrement",
  __DELETION__: "à la suppression de l'enregistrement",
  __COMMAND__: 'sur commande',
};

const CONTROL_TEXTS: Record<string, string> = {
  text: 'texte',
  number: 'nombre',
  checkbox: 'case à cocher',
  date: 'date',
  entity: 'choix d\'un enregistrement',
  'entity-multi': "choix de plusieurs enregistrements",
};

function text(tree: unknown, ...keys: string[]): string | undefined {
  let node = tree;
  for (const key of keys) node = typeof node === 'object' && node !== null ? (node as Texts)[key] : undefined;
  return typeof node === 'string' ? node : undefined;
}

function call<T>(core: { call(op: string, args: string): string }, op: string): T {
  const answer = JSON.parse(core.call(op, '[]')) as { ok: boolean; value?: T; error?: { message: string } };
  if (!answer.ok) throw new Error(`${op}: ${answer.error?.message ?? 'failed'}`);
  return answer.value as T;
}

/** Markdown text of a label that may hold line breaks: each line a paragraph. */
function paragraphs(value: string): string {
  return value
    .split(/\n+/)
    .map((line) => line.trim())
    .filter((line) => line !== '')
    .join('\n\n');
}

/**
 * A description's text as markdown that shows it as written: its code spans (field names)
 * stay code, and elsewhere the characters markdown would read as markup are escaped, so that
 * an example quoting rich text ("<p>Joint</p>", "&nbsp;") or a list of signs ("* & @") reads
 * as typed.
 */
function descriptionText(text: string): string {
  return text
    .split(/(`[^`]*`)/)
    .map((part) => (part.startsWith('`') && part.endsWith('`') && part.length > 1 ? part : escapeMarkdownText(part).replace(/[\\*_[\]]/g, '\\$&')))
    .join('');
}

/** What the rule does, above its registration: the summary, the steps, the conditions, the example. */
function descriptionLines(description: RuleDescription | undefined): string[] {
  if (!description) return ['Règle de gestion enregistrée dans le moteur de règles de l\'application.', ''];
  return [
    paragraphs(descriptionText(description.summary)),
    '',
    '## Ce que fait la règle',
    ...description.steps.map((step, index) => `${index + 1}. ${descriptionText(step)}`),
    '',
    '## Conditions',
    ...description.conditions.map((condition) => `- ${descriptionText(condition)}`),
    '',
    '## Exemple',
    paragraphs(descriptionText(description.example)),
    '',
  ];
}

function ruleDocument(name: string, registrations: RegisteredRule[], entities: Texts, description?: RuleDescription): string {
  const entityText = (entity: string) => `${text(entities, entity, '_label') ?? entity} (\`${entity}\`)`;
  const triggerText = (entity: string, trigger: string) =>
    TRIGGER_TEXTS[trigger] ?? `${text(entities, entity, trigger) ?? trigger} (\`${trigger}\`)`;
  const lines = [`# ${name} : ${ruleSpecTitle(name)}`, '', ...descriptionLines(description)];
  const several = registrations.length > 1;
  const section = (title: string, body: (r: RegisteredRule) => string[]) => {
    lines.push(`## ${title}`);
    for (const r of registrations) {
      if (several) lines.push(`- ${entityText(r.entity)} :`);
      lines.push(...body(r).map((line) => (several ? `  ${line}` : line)));
    }
    lines.push('');
  };
  section('Entité', (r) => (several ? [] : [entityText(r.entity)]));
  section('Déclencheurs', (r) => r.triggers.map((trigger) => `- ${triggerText(r.entity, trigger)}`));
  section('Priorité', (r) => [String(r.priority)]);
  section('Nom de commande', (r) => [r.commandName ? `\`${r.commandName}\`` : 'Aucun : la règle suit ses déclencheurs.']);
  return `${lines.join('\n').trimEnd()}\n`;
}

function defaultText(param: ToolParam): string | undefined {
  if (param.defaultValue === undefined) return undefined;
  if (typeof param.defaultValue === 'boolean') return param.defaultValue ? 'oui' : 'non';
  return `${String(param.defaultValue)}${param.suffix ? ` ${param.suffix}` : ''}`;
}

function toolDocument(id: string, tool: Tool, texts: Texts): string {
  const label = text(texts, tool.key, 'label') ?? tool.key;
  const lines = [`# ${id} : ${label}`, ''];
  const description = text(texts, tool.key, 'description');
  lines.push('## Description', description ? paragraphs(description) : label, '');
  if (tool.destructive) lines.push('> ⚠️ Cet outil modifie beaucoup de données d\'un seul coup.', '');
  lines.push('## Paramètres');
  if (!tool.params?.length) lines.push("Cet outil n'a aucun paramètre.");
  for (const param of tool.params ?? []) {
    const facts = [CONTROL_TEXTS[param.control] ?? param.control];
    if (param.required) facts.push('obligatoire');
    const byDefault = defaultText(param);
    if (byDefault !== undefined) facts.push(`par défaut : ${byDefault}`);
    if (param.min !== undefined) facts.push(`au moins ${param.min}`);
    if (param.max !== undefined) facts.push(`au plus ${param.max}`);
    const help = text(texts, tool.key, 'help', param.key);
    lines.push(`- **${text(texts, tool.key, 'params', param.key) ?? param.key}** (${facts.join(', ')})${help ? ` : ${help}` : ''}`);
  }
  lines.push('', '## Route', `\`POST ${tool.route}\``, '');
  return `${lines.join('\n').trimEnd()}\n`;
}

/** Lays the documents (relative path to text) in the folder, leaving equal files alone. */
function syncFolder(outDir: string, documents: Map<string, string>): void {
  for (const [relative, body] of documents) {
    const file = path.join(outDir, relative);
    if (existsSync(file) && readFileSync(file, 'utf8') === body) continue;
    mkdirSync(path.dirname(file), { recursive: true });
    writeFileSync(file, body);
  }
  const prune = (dir: string): void => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        prune(full);
        if (readdirSync(full).length === 0) rmdirSync(full);
      } else if (!documents.has(path.relative(outDir, full))) rmSync(full);
    }
  };
  if (existsSync(outDir)) prune(outDir);
}

/** Writes every document; answers how many rules and tools were written. */
export async function writeRuleDocuments(outDir = GENERATED_DOCS_DIR): Promise<{ rules: number; described: number; tools: number }> {
  const core = await loadNodeCore();
  const rules = call<RegisteredRule[]>(core, 'listRules');
  const catalog = call<{ tools: Tool[] }>(core, 'toolCatalog');
  const entities = (JSON.parse(readFileSync(path.join(labelsDir, 'fr.json'), 'utf8')) as { entities: Texts }).entities;
  const toolTexts = (JSON.parse(readFileSync(path.join(labelsDir, 'interface.fr.json'), 'utf8')) as { toolsPage: { tools: Texts } }).toolsPage.tools;

  const documents = new Map<string, string>();
  const byName = new Map<string, RegisteredRule[]>();
  for (const rule of rules) byName.set(rule.name, [...(byName.get(rule.name) ?? []), rule]);
  // A faulty description stops the build: the documents would otherwise say less than the data.
  const { descriptions, problems } = checkRuleDescriptions(byName.keys(), readDescriptionFiles());
  if (problems.length > 0) throw new Error(`rule descriptions:\n${problems.join('\n')}`);
  // Area folders numbered in the order of their names, as "42201 - Appointment".
  const areas = [...new Set([...byName.keys()].map((name) => capitalizeWord(name.split('_')[1] ?? '')))].sort();
  const areaFolder = (name: string) => {
    const area = capitalizeWord(name.split('_')[1] ?? '');
    return `422${String(areas.indexOf(area) + 1).padStart(2, '0')} - ${area}`;
  };
  for (const [name, registrations] of byName)
    documents.set(path.join('422 - Ts Library', areaFolder(name), `${name}.md`), ruleDocument(name, registrations, entities, descriptions.get(name)));

  const serverTools = catalog.tools.filter((tool) => tool.uca !== '' && tool.route);
  for (const tool of serverTools) {
    const id = `${tool.uca}_${tool.key}`;
    documents.set(path.join('421 - Api Metier', '4211 - Outil', `${id}.md`), toolDocument(id, tool, toolTexts));
  }
  syncFolder(outDir, documents);
  return { rules: byName.size, described: descriptions.size, tools: serverTools.length };
}
