// Set-up of the test files that share a worker's module graph (no isolation between files):
// what a file leaves in the shared modules and globals is put back before the next file, so no
// file's outcome depends on the one before it (the DOM: freshDom.ts).
import i18next, { type i18n } from 'i18next';
import { getI18n, setI18n } from 'react-i18next';
import { afterAll, beforeAll, vi } from 'vitest';
import { detachCore, isCoreAttached } from '../../src/core/callCore';
import { entityRequestBatcher } from '../../src/data/batching/entityRequestBatcher';
import { mirroredEntities } from '../../src/data/stores/mirrorOf';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { DEFAULT_LANGUAGE } from '../../src/kit/texts/languages';

// The instance react-i18next's hooks read without a provider: the last one initialised with
// its plugin, which may be a file's own.
let hooksInstance: i18n | undefined;

beforeAll(() => {
  hooksInstance = getI18n();
});

afterAll(async () => {
  // The page's copies of the stores outlive the file's core: emptied through it, as the next
  // file's new core starts empty.
  if (isCoreAttached()) for (const entity of mirroredEntities()) getStoreByName(entity)?.reset();
  entityRequestBatcher.resetForTests();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
  detachCore();
  if (hooksInstance !== undefined && getI18n() !== hooksInstance) setI18n(hooksInstance);
  // The language every file's texts start in (initKitTexts), whatever a file chose.
  if (i18next.isInitialized && i18next.language !== DEFAULT_LANGUAGE) await i18next.changeLanguage(DEFAULT_LANGUAGE);
});
