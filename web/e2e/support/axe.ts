// The accessibility scan of the end-to-end tests: axe-core run inside the page, and what
// Chromium itself exposes of an element to assistive technology. A screen test calls
// `expectAccessible(page, 'what is shown')` once its screen is drawn.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import type { Locator, Page } from 'playwright-core';

const require = createRequire(import.meta.url);
const AXE_SOURCE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

/** The impacts that fail a test. */
const FAILING = new Set(['serious', 'critical']);

export interface AxeNode {
  target: string[];
  html: string;
  failureSummary?: string;
}

export interface AxeViolation {
  id: string;
  impact: string | null;
  help: string;
  helpUrl: string;
  nodes: AxeNode[];
}

/** Every violation axe finds in the page (or in the elements `include` selects). */
export async function axeViolations(page: Page, include?: string): Promise<AxeViolation[]> {
  await settledTransitions(page);
  const loaded = await page.evaluate(() => 'axe' in window);
  if (!loaded) await page.evaluate(AXE_SOURCE);
  return page.evaluate(async (scope) => {
    const axe = (window as unknown as { axe: { run(context: unknown, options: unknown): Promise<{ violations: AxeViolation[] }> } }).axe;
    const result = await axe.run(scope ? { include: [scope] } : document, { resultTypes: ['violations'] });
    return result.violations.map((v) => ({
      id: v.id,
      impact: v.impact,
      help: v.help,
      helpUrl: v.helpUrl,
      nodes: v.nodes.map((n) => ({ target: n.target.map(String), html: n.html, failureSummary: n.failureSummary })),
    }));
  }, include ?? null);
}

/**
 * Waits for the page's finite transitions and animations to end (2 s at most): a colour read
 * halfway through one (a button leaving its disabled look, a fading card) is neither of the two
 * colours the page shows at rest, and its contrast is not the page's.
 */
async function settledTransitions(page: Page): Promise<void> {
  await page.evaluate(async () => {
    const finite = document.getAnimations().filter((a) => a.playState === 'running' && Number.isFinite(Number(a.effect?.getComputedTiming().endTime)));
    if (finite.length === 0) return;
    await Promise.race([Promise.allSettled(finite.map((a) => a.finished)), new Promise((done) => setTimeout(done, 2000))]);
  });
}

/** One line per rule, then one per element: rule, impact, help text, selector and markup. */
export function describeViolations(violations: readonly AxeViolation[]): string {
  return violations
    .map((v) =>
      [
        `${v.id} (${v.impact}, ${v.nodes.length} element${v.nodes.length === 1 ? '' : 's'}): ${v.help} ${v.helpUrl}`,
        ...v.nodes.map((n) => `    ${n.target.join(' ')}  ${n.html.slice(0, 160)}${n.failureSummary ? `\n      ${n.failureSummary.replace(/\n/g, '\n      ')}` : ''}`),
      ].join('\n'),
    )
    .join('\n');
}

/**
 * Fails on any serious or critical violation, listing each one; minor and moderate ones are
 * printed as a warning only. `where` names the page in the message.
 */
export async function expectAccessible(page: Page, where: string, include?: string): Promise<void> {
  const violations = await axeViolations(page, include);
  const failing = violations.filter((v) => FAILING.has(v.impact ?? ''));
  const others = violations.filter((v) => !FAILING.has(v.impact ?? ''));
  if (others.length > 0) console.warn(`accessibility, ${where}: minor or moderate\n${describeViolations(others)}`);
  if (failing.length > 0) throw new Error(`accessibility, ${where}: serious or critical violations\n${describeViolations(failing)}`);
}

export interface AccessibleNode {
  role: string;
  name: string;
  description: string;
  invalid: boolean;
  disabled: boolean;
  readonly: boolean;
}

/** What Chromium's accessibility tree says of the element: its role, name, description and states. */
export async function accessibleNode(locator: Locator): Promise<AccessibleNode> {
  const page = locator.page();
  const mark = `a11y-${Math.random().toString(36).slice(2)}`;
  await locator.evaluate((el, m) => el.setAttribute('data-a11y-probe', m), mark);
  const cdp = await page.context().newCDPSession(page);
  try {
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: `[data-a11y-probe="${mark}"]` });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    const node = nodes[0]!;
    const property = (name: string) => node.properties?.find((p) => p.name === name)?.value.value;
    return {
      role: String(node.role?.value ?? ''),
      name: String(node.name?.value ?? ''),
      description: String(node.description?.value ?? ''),
      invalid: property('invalid') !== undefined && property('invalid') !== 'false',
      disabled: property('disabled') === true,
      readonly: property('readonly') === true,
    };
  } finally {
    await cdp.detach();
    await locator.evaluate((el) => el.removeAttribute('data-a11y-probe'));
  }
}
