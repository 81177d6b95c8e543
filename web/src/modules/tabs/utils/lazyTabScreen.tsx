// A tab screen whose code is fetched the first time a tab shows it: the window's first load
// carries only the shell, and each screen comes in its own chunk. While the chunk loads the
// tab shows a small loading state; a chunk that cannot be fetched (the server was updated
// meanwhile, the network dropped) shows the tab's load error in that tab alone, and the next
// tab that shows the screen tries again.
import { useTranslation } from 'react-i18next';
import { loadScreenTexts } from '../../../kit/texts/i18n';
import { lazyPart } from '../../../utils/lazyPart';
import { TabLoadError } from '../components/TabLoadError';
import type { TabScreen } from '../state/TabDescriptor';

function ScreenLoading() {
  const { t } = useTranslation('tabs');
  return (
    <div className="flex h-full w-full items-center justify-center" role="status" data-testid="screen-loading">
      <span className="loading loading-spinner loading-md text-base-content/50" aria-label={t('content.loadingScreen')} />
    </div>
  );
}

/**
 * The screen `load` resolves to, fetched on first render. Calling `load` ahead of time (say,
 * on hover) is harmless: the import is shared.
 */
export function lazyTabScreen(name: string, load: () => Promise<TabScreen>): TabScreen {
  // The first load carries only the shell's texts: a screen draws once the screens' are there.
  const withTexts = async () => (await Promise.all([load(), loadScreenTexts()]))[0];
  return lazyPart<Record<string, unknown>>(withTexts, { name, loading: ScreenLoading, failed: TabLoadError });
}
