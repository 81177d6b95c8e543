// The home tab until the navigation board itself is built: how many modules it will offer.
import { LayoutGrid } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { moduleTitleKeys } from '../../modules/tabs/utils/moduleTabs';
import { CoreStatus } from './CoreStatus';

export function NavigationBoardPlaceholder() {
  const { t } = useTranslation('navigationBoard');
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center" data-testid="navigation-board">
      <LayoutGrid className="h-12 w-12 text-primary" />
      <h2 className="text-xl font-semibold">{t('navigationBoard.title')}</h2>
      <p className="text-base-content/70" data-testid="module-count">
        {t('navigationBoard.placeholder', { count: moduleTitleKeys().size })}
      </p>
      <CoreStatus core={{ status: 'ready' }} />
    </div>
  );
}
