// The tree draws a section again only when what it shows changed: each change a search's key
// or a click makes must still reach the screen, and a click must call the page's latest handler.
import '../../kit/testing/withDom';
import { act } from 'react';
import { describe, expect, it } from 'vitest';
import { documentRoot } from '../../kit/testing/documentRoot';
import { SectionTree, type SectionTreeProps, type SectionTreeSection } from './SectionTree';

const tree = documentRoot();

const sections = (): SectionTreeSection[] => [
  { key: 'ventes', label: 'Ventes', count: 4, entries: [{ key: 'devis', label: 'Devis', count: 3 }, { key: 'factures', label: 'Factures', count: 1 }] },
  { key: 'stock', label: 'Stock', count: 2, entries: [{ key: 'articles', label: 'Articles', count: 2 }] },
];
const base = (): SectionTreeProps => ({
  sections: sections(),
  selectedSection: null,
  selectedEntry: null,
  openSections: new Set(['ventes']),
  showCounts: true,
  onSectionClick: () => {},
  onEntryClick: () => {},
});

function draw(props: SectionTreeProps) {
  tree.render(<SectionTree {...props} />);
}
/** What the tree shows: each section and open entry, hidden or not, its count, and the current one. */
function shown(): string[] {
  return [...document.querySelectorAll('li')].map((li) => {
    const button = li.querySelector(':scope > button')!;
    const badge = button.querySelector('.badge')?.textContent;
    return `${li.dataset.section ?? `  ${li.dataset.entry}`} ${button.querySelector('span')!.textContent}${badge ? ` ${badge}` : ''}${li.hidden ? ' hidden' : ''}${button.getAttribute('aria-current') ? ' current' : ''}`;
  });
}

describe('SectionTree', () => {
  it.each<[string, (p: SectionTreeProps) => SectionTreeProps, string[]]>([
    ['a section\'s count', (p) => ({ ...p, sections: p.sections.map((s) => (s.key === 'stock' ? { ...s, count: 7 } : s)) }), ['ventes Ventes 4', '  devis Devis 3', '  factures Factures 1', 'stock Stock 7']],
    ['an open section\'s entry hidden, its count changed', (p) => ({ ...p, sections: p.sections.map((s) => (s.key === 'ventes' ? { ...s, count: 3, entries: [{ ...s.entries[0]!, count: 3 }, { ...s.entries[1]!, count: 0, hidden: true }] } : s)) }), ['ventes Ventes 3', '  devis Devis 3', '  factures Factures 0 hidden', 'stock Stock 2']],
    ['a section hidden', (p) => ({ ...p, sections: p.sections.map((s) => (s.key === 'stock' ? { ...s, count: 0, hidden: true } : s)) }), ['ventes Ventes 4', '  devis Devis 3', '  factures Factures 1', 'stock Stock 0 hidden']],
    ['the counts put away', (p) => ({ ...p, showCounts: false }), ['ventes Ventes', '  devis Devis', '  factures Factures', 'stock Stock']],
    ['a label in another language', (p) => ({ ...p, sections: p.sections.map((s) => (s.key === 'stock' ? { ...s, label: 'Inventario' } : s)) }), ['ventes Ventes 4', '  devis Devis 3', '  factures Factures 1', 'stock Inventario 2']],
    ['a section opened', (p) => ({ ...p, openSections: new Set(['ventes', 'stock']) }), ['ventes Ventes 4', '  devis Devis 3', '  factures Factures 1', 'stock Stock 2', '  articles Articles 2']],
    ['a section selected, opened by it', (p) => ({ ...p, selectedSection: 'stock' }), ['ventes Ventes 4', '  devis Devis 3', '  factures Factures 1', 'stock Stock 2 current', '  articles Articles 2']],
    ['an entry selected', (p) => ({ ...p, selectedSection: 'ventes', selectedEntry: 'factures' }), ['ventes Ventes 4', '  devis Devis 3', '  factures Factures 1 current', 'stock Stock 2']],
  ])('shows %s once the tree is drawn again', (_, change, expected) => {
    const before = base();
    draw(before);
    expect(shown()).toEqual(['ventes Ventes 4', '  devis Devis 3', '  factures Factures 1', 'stock Stock 2']);
    draw(change(before));
    expect(shown()).toEqual(expected);
    // The same tree built anew (as each keystroke does) shows the same.
    draw({ ...change(before), sections: change(base()).sections.map((s) => ({ ...s, entries: s.entries.map((e) => ({ ...e })) })) });
    expect(shown()).toEqual(expected);
  });

  it('calls the handlers of the latest render, for a section not drawn again', () => {
    const clicks: string[] = [];
    draw({ ...base(), onSectionClick: (k) => clicks.push(`first ${k}`), onEntryClick: (s, e) => clicks.push(`first ${s}/${e}`) });
    draw({ ...base(), onSectionClick: (k) => clicks.push(`second ${k}`), onEntryClick: (s, e) => clicks.push(`second ${s}/${e}`) });
    act(() => (document.querySelector('[data-section=stock] > button') as HTMLButtonElement).click());
    act(() => (document.querySelector('[data-entry=devis] > button') as HTMLButtonElement).click());
    expect(clicks).toEqual(['second stock', 'second ventes/devis']);
  });
});
