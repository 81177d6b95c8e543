// What the preview of a record offers from the core's catalogue: it opens on the record's own
// document, the one meant for the client, and names each template once in every language.
import i18next from 'i18next';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { loadScreenTexts } from '../../../kit/texts/i18n';
import { entityTemplateData, selectionTemplateData } from '../state/reportCatalogue';
import { offeredTemplates } from './offeredTemplates';
import { reportLabel } from './reportLabel';

useNodeCore([]);
beforeAll(async () => {
  await initKitTexts();
  await loadScreenTexts(i18next);
});
afterEach(async () => {
  await i18next.changeLanguage('fr');
});

const offered = (entityType: string) =>
  offeredTemplates({ kind: 'entity', entityType, entityId: 'r1' }, entityTemplateData, selectionTemplateData);

describe('the templates a record\'s preview offers', () => {
  it.each([
    ['quotation', 'quotation'],
    ['invoice', 'invoice'],
    ['deliveryNote', 'delivery-note'],
    ['supplierOrder', 'supplier-order'],
    ['appointment', 'intervention'],
  ])('a %s opens on its document %s', (entityType, first) => {
    expect(offered(entityType)[0]?.id).toBe(first);
  });

  it.each(['fr', 'en', 'es'])('in %s name each document once, the quotation\'s margin analysis among its documents', async (language) => {
    await i18next.changeLanguage(language);
    for (const entityType of ['quotation', 'invoice', 'deliveryNote', 'supplierOrder', 'appointment']) {
      const all = offered(entityType);
      const documents = new Set(all.filter((t) => t.kind === 'entity').map((t) => reportLabel(t.id, t.label)));
      const again = all.filter((t) => t.kind === 'selection' && documents.has(reportLabel(t.id, t.label)));
      expect(again.map((t) => t.id), entityType).toEqual([]);
    }
    expect(offered('quotation').map((t) => reportLabel(t.id, t.label)).filter((n) => n === reportLabel('quotation-analysis', ''))).toHaveLength(1);
    const quotation = offered('quotation');
    expect(quotation.map((t) => t.id)).toContain('quotation-analysis');
    expect(quotation.map((t) => t.id)).not.toContain('quotation-analysis-list');
  });

  it('offers a report over a selection its entity\'s reports only', () => {
    const ids = offeredTemplates({ kind: 'report', templateId: 'quotation-list', entityType: 'quotation', entityIds: ['r1'] }, entityTemplateData, selectionTemplateData).map((t) => t.id);
    expect(ids).toContain('quotation-analysis-list');
    expect(ids).not.toContain('quotation');
  });
});
