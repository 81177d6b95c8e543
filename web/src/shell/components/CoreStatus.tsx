// The WebAssembly core while it loads, or why it could not: shown in place of the workspace
// until the core is ready.
import { useTranslation } from 'react-i18next';
import type { CoreLoadState } from '../../core/useCoreLoad';

export function CoreStatus({ core }: { core: CoreLoadState }) {
  const { t } = useTranslation('tabs');
  if (core.status === 'loading')
    return (
      <p className="flex items-center gap-2" data-testid="core-loading">
        <span className="loading loading-spinner loading-sm" aria-hidden="true" />
        {t('content.coreLoading')}
      </p>
    );
  if (core.status === 'failed')
    return (
      <div role="alert" className="alert alert-error" data-testid="core-error">
        {t('content.coreFailed', { message: core.message })}
      </div>
    );
  return null;
}
