// Writes the rule viewer's documents when imported: the launcher's module runner stays open
// only while this module evaluates, and the core is loaded meanwhile.
import { writeRuleDocuments } from './ruleDocuments.ts';

export const written = await writeRuleDocuments();
