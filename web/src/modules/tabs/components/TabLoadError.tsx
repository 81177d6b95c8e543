// What a tab shows when its screen could not be found or its code could not be fetched.
import { TriangleAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';

export function TabLoadError() {
  const { t } = useTranslation('tabs');
  return (
    <div className="flex h-full flex-col items-center justify-center gap-2 text-center" data-testid="tab-load-error">
      <TriangleAlert className="h-10 w-10 text-warning" />
      <p className="font-semibold">{t('content.loadErrorTitle')}</p>
      <p className="text-base-content/70">{t('content.loadErrorMessage')}</p>
    </div>
  );
}
