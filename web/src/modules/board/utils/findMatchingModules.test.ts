import { describe, expect, it } from 'vitest';
import type { ModuleEntry } from '../state/boardTypes';
import { findMatchingModules } from './findMatchingModules';
import { foldSearchText } from './foldSearchText';

const modules: ModuleEntry[] = [
  { tabId: 'planning', titleKey: 'navigation.planning', category: 'interventions' },
  { tabId: 'invoices', titleKey: 'navigation.invoices', category: 'sales' },
  { tabId: 'supplierInvoices', titleKey: 'navigation.supplierInvoices', category: 'stock' },
  { tabId: 'accountingEntrys', titleKey: 'navigation.accountingEntrys', category: 'sales' },
];
const titles: Record<string, string> = {
  planning: 'Planning', invoices: 'Factures', supplierInvoices: 'Factures fournisseurs', accountingEntrys: 'Écritures comptables',
};
const titleOf = (m: ModuleEntry) => titles[m.tabId]!;

describe('board search', () => {
  it.each([
    ['  Équipe ', 'equipe'],
    ['FACTURE', 'facture'],
    ['Ça', 'ca'],
  ])('folds %j into %j', (text, folded) => {
    expect(foldSearchText(text)).toBe(folded);
  });

  it.each([
    ['facture', ['invoices', 'supplierInvoices']],
    ['ecritures', ['accountingEntrys']],
    ['  ÉCRIT', ['accountingEntrys']],
    ['zzz', []],
  ])('finds %j in registry order', (query, ids) => {
    expect(findMatchingModules(modules, query, titleOf)!.map((m) => m.tabId)).toEqual(ids);
  });

  it('dims nothing for an empty query', () => {
    expect(findMatchingModules(modules, '   ', titleOf)).toBeNull();
  });
});
