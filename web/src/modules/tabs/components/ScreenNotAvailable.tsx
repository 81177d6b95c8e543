// What a tab shows when its screen is not part of this build yet.
import { Construction } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { TabScreen } from '../state/TabDescriptor';

const made = new Map<string, TabScreen>();

function Panel({ screen }: { screen: string }) {
  const { t } = useTranslation('tabs');
  return (
    <div className="flex h-full w-full items-center justify-center p-8" data-testid="screen-not-available" data-screen={screen}>
      <div className="flex max-w-md flex-col items-center gap-3 text-center">
        <Construction className="h-12 w-12 text-warning" aria-hidden="true" />
        <h2 className="text-lg font-semibold">{t('unavailable.title')}</h2>
        <p className="text-base-content/70">{t('unavailable.message', { screen })}</p>
      </div>
    </div>
  );
}

/** One stable component per missing screen name, so React keeps its state across renders. */
export function screenNotAvailable(screen: string): TabScreen {
  let component = made.get(screen);
  if (!component) {
    component = function NotAvailable() {
      return <Panel screen={screen} />;
    };
    made.set(screen, component);
  }
  return component;
}
