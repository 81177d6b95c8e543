// A language change with many cached records, in Chromium, through the page's own code: the
// translation service switches, the core rebuilds the validation messages of every cached
// record and the page's store copies take the changes.
import i18next from 'i18next';
import { takeCoreChangesText } from '../../src/core/callCore';
import { loadCore } from '../../src/core/loadCore';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { initI18n } from '../../src/kit/texts/i18n';
import { syncCoreLanguage } from '../../src/modules/i18n/syncCoreLanguage';
import * as coreOps from '../../src/core/ops.generated';

async function start(count: number, invalidShare: number) {
  await loadCore();
  await initI18n(i18next, { lng: 'fr', storage: null });
  syncCoreLanguage(i18next);
  const vat = getStoreByName('vat')!;
  const records = Array.from({ length: count }, (_, i) => ({
    Id: `0190a1b2-c3d4-7000-8a9b-${String(i).padStart(12, '0')}`,
    // A share of the records break a rule, so they carry messages to translate.
    Vat1: i < count * invalidShare ? 150 : 20,
    Code: `T${i}`,
  }));
  vat.addItemsToCache(records);
  for (const r of records.slice(0, Math.ceil(count * invalidShare))) vat.revalidateItem(r.Id);
  const withFindings = [...vat.mirror.validationState.keys()].length;
  return {
    cached: vat.getItems().length,
    withFindings,
    async change(language: string) {
      const t0 = performance.now();
      await i18next.changeLanguage(language);
      const ms = performance.now() - t0;
      const sample = JSON.stringify(vat.mirror.validationState.get(records[0]!.Id));
      return { ms, sample };
    },
    /** The same change split: the core's rebuild, then the store copies taking the changes. */
    split(language: string) {
      const t0 = performance.now();
      coreOps.setLanguage(language);
      const t1 = performance.now();
      const text = takeCoreChangesText();
      const t2 = performance.now();
      return { core: t1 - t0, take: t2 - t1, bytes: text.length };
    },
  };
}

declare global {
  interface Window {
    languageBench: { start: typeof start };
  }
}
window.languageBench = { start };
