// What each rule of the core does, in French, as the rule viewer's documents say it: a file
// `descriptions.fr.json` in each rule area's folder, beside the `register.cpp` that registers
// the area's rules, keyed by the rule's registered name. Read by the document generator and by
// the test that keeps every registered rule described.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const RULES_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../core/src/rules');
export const DESCRIPTIONS_FILE = 'descriptions.fr.json';

export interface RuleDescription {
  /** What the rule computes or checks, in a sentence or two. */
  summary: string;
  /** How, in order, naming the fields it reads and writes. */
  steps: string[];
  /** When it acts and when it leaves the record alone. */
  conditions: string[];
  /** One case with its figures. */
  example: string;
}

export interface DescribedRule extends RuleDescription {
  /** The area folder whose file holds the description, as "quotation". */
  area: string;
}

export interface DescriptionFile {
  area: string;
  /** The registering source's text, where the area's rule names are written. */
  registration: string;
  entries: Record<string, unknown>;
}

/** Every area folder's description file, with the text of the source that registers its rules. */
export function readDescriptionFiles(rulesDir = RULES_DIR): DescriptionFile[] {
  const files: DescriptionFile[] = [];
  for (const entry of readdirSync(rulesDir, { withFileTypes: true })) {
    if (!entry.isDirectory()) continue;
    const file = path.join(rulesDir, entry.name, DESCRIPTIONS_FILE);
    if (!existsSync(file)) continue;
    const register = path.join(rulesDir, entry.name, 'register.cpp');
    let entries: unknown;
    try {
      entries = JSON.parse(readFileSync(file, 'utf8'));
    } catch (error) {
      throw new Error(`${entry.name}/${DESCRIPTIONS_FILE}: ${(error as Error).message}`);
    }
    if (typeof entries !== 'object' || entries === null || Array.isArray(entries))
      throw new Error(`${entry.name}/${DESCRIPTIONS_FILE}: an object keyed by rule names is expected`);
    files.push({
      area: entry.name,
      registration: existsSync(register) ? readFileSync(register, 'utf8') : '',
      entries: entries as Record<string, unknown>,
    });
  }
  return files.sort((a, b) => a.area.localeCompare(b.area));
}

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';
const textList = (value: unknown): value is string[] => Array.isArray(value) && value.length > 0 && value.every(nonEmptyText);

/** What is wrong with one entry, or nothing. */
function entryProblem(value: unknown): string | undefined {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return 'is not an object';
  const entry = value as Record<string, unknown>;
  if (!nonEmptyText(entry.summary)) return 'has no summary';
  if (!textList(entry.steps)) return 'has no steps';
  if (!textList(entry.conditions)) return 'has no conditions';
  if (!nonEmptyText(entry.example)) return 'has no example';
  const unknown = Object.keys(entry).filter((key) => !['summary', 'steps', 'conditions', 'example'].includes(key));
  if (unknown.length > 0) return `has unknown fields ${unknown.join(', ')}`;
  return undefined;
}

/** A rule name written in the source as itself: `UCL_X_001_Name` and not `UCL_X_001_NameMore`. */
function namesRule(source: string, name: string): boolean {
  return new RegExp(`(^|[^A-Za-z0-9_])${name}($|[^A-Za-z0-9_])`).test(source);
}

export interface DescriptionCheck {
  descriptions: Map<string, DescribedRule>;
  /** One line per fault, each naming its rule. */
  problems: string[];
  /** Registered rules without a description, sorted. */
  undescribed: string[];
}

/**
 * The descriptions of the registered rules and what is wrong with them: an entry badly formed,
 * an entry naming a rule the registry does not hold, an entry in a folder whose registering
 * source does not name the rule, a rule described twice.
 */
export function checkRuleDescriptions(registered: Iterable<string>, files: DescriptionFile[]): DescriptionCheck {
  const names = new Set(registered);
  const descriptions = new Map<string, DescribedRule>();
  const problems: string[] = [];
  for (const file of files) {
    for (const [name, value] of Object.entries(file.entries)) {
      const where = `${file.area}/${DESCRIPTIONS_FILE}`;
      const problem = entryProblem(value);
      if (problem) problems.push(`${name} (${where}) ${problem}`);
      else if (!names.has(name)) problems.push(`${name} (${where}) is described but no such rule is registered`);
      else if (!namesRule(file.registration, name))
        problems.push(`${name} (${where}) is described away from its registration: ${file.area}/register.cpp does not register it`);
      else if (descriptions.has(name)) problems.push(`${name} (${where}) is described twice`);
      else descriptions.set(name, { ...(value as RuleDescription), area: file.area });
    }
  }
  const undescribed = [...names].filter((name) => !descriptions.has(name)).sort();
  return { descriptions, problems, undescribed };
}
