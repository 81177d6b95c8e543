// Every rule the core registers says what it does: a description beside its registration, with
// steps, conditions and an example; no description names a rule the registry does not hold.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadNodeCore } from '../../../tools/nodeCore.ts';
import { checkRuleDescriptions, readDescriptionFiles, type DescriptionFile } from '../../../tools/ruleDescriptions.ts';
import { attachCore } from '../../core/callCore';
import { getUclDoc } from './state/libraryLookups';
import { renderMarkdownSections } from './utils/renderMarkdownSections';
import * as coreOps from '../../core/ops.generated';

let registered: string[];

beforeAll(async () => {
  attachCore(await loadNodeCore());
  registered = [...new Set(coreOps.listRules().map((r) => r.name))].sort();
});

const described = {
  summary: 'Calcule le total.',
  steps: ['Lit `Amount`.'],
  conditions: ['Toujours.'],
  example: 'Deux lignes de 10 € : 20 €.',
};

/** The text a page shows of some HTML: its tags left out, its entities read. */
const shownText = (html: string) =>
  html
    .replace(/<[^>]*>/g, '')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'")
    .replace(/&amp;/g, '&');

const file = (area: string, registration: string, entries: Record<string, unknown>): DescriptionFile => ({ area, registration, entries });

describe('the rules’ descriptions', () => {
  it('describes every registered rule, beside its registration, and no other', () => {
    const { problems, undescribed } = checkRuleDescriptions(registered, readDescriptionFiles());
    expect(problems).toEqual([]);
    expect(undescribed, 'registered rules without a description').toEqual([]);
  });

  it('names the faulty rule: undescribed, unregistered, away from its registration, badly formed', () => {
    const registry = ['UCL_A_001_One', 'UCL_A_002_Two', 'UCL_B_001_Three', 'UCL_B_002_Four'];
    const check = checkRuleDescriptions(registry, [
      file('a', 'RULE(UCL_A_001_One); RULE(UCL_A_002_Two);', {
        UCL_A_001_One: described,
        UCL_A_009_Gone: described,
        UCL_B_001_Three: described,
      }),
      file('b', 'RULE(UCL_B_001_Three); RULE(UCL_B_002_Four); RULE(UCL_B_003_FourMore);', {
        UCL_B_002_Four: { ...described, example: '' },
        UCL_B_001_Three: { ...described, steps: [] },
      }),
    ]);
    expect(check.problems).toEqual([
      'UCL_A_009_Gone (a/descriptions.fr.json) is described but no such rule is registered',
      'UCL_B_001_Three (a/descriptions.fr.json) is described away from its registration: a/register.cpp does not register it',
      'UCL_B_002_Four (b/descriptions.fr.json) has no example',
      'UCL_B_001_Three (b/descriptions.fr.json) has no steps',
    ]);
    expect(check.undescribed).toEqual(['UCL_A_002_Two', 'UCL_B_001_Three', 'UCL_B_002_Four']);
    // A name that only begins another registered name is not registered by it.
    expect(checkRuleDescriptions(['UCL_B_003_Four'], [file('b', 'RULE(UCL_B_003_FourMore);', { UCL_B_003_Four: described })]).problems).toEqual([
      'UCL_B_003_Four (b/descriptions.fr.json) is described away from its registration: b/register.cpp does not register it',
    ]);
  });

  it("shows a rule's description, steps, conditions and example above its entity", () => {
    const { descriptions } = checkRuleDescriptions(registered, readDescriptionFiles());
    for (const [name, description] of descriptions) {
      const { html, toc } = renderMarkdownSections(getUclDoc(name)!.raw);
      expect(toc.map((entry) => entry.title).slice(0, 4), name).toEqual(['Ce que fait la règle', 'Conditions', 'Exemple', 'Entité']);
      // Each text where it belongs, in order: the summary before the steps, each part under its heading.
      const shown = shownText(html);
      let from = 0;
      for (const part of [description.summary, 'Ce que fait la règle', ...description.steps, 'Conditions', ...description.conditions, 'Exemple', description.example, 'Entité']) {
        const at = shown.indexOf(part.replace(/`/g, ''), from);
        expect(at, `${name}: ${part}`).toBeGreaterThanOrEqual(from);
        from = at;
      }
    }
  });

  it('shows the text of a description as written: rich-text tags and entities are not markup', () => {
    const { descriptions } = checkRuleDescriptions(registered, readDescriptionFiles());
    const name = 'UCL_MODELE_COMMENTAIRE_002_CommentPlainTextSync';
    const example = descriptions.get(name)!.example;
    expect(example).toContain('<p>Contrôle&nbsp;annuel</p>');
    expect(shownText(renderMarkdownSections(getUclDoc(name)!.raw).html)).toContain(example);
    // A field name keeps its code span.
    expect(renderMarkdownSections(getUclDoc(name)!.raw).html).toContain('<code>RtfText</code>');
  });
});
