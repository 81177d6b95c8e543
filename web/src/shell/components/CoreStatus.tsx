// Whether the WebAssembly core has loaded, and what it knows: shown on the home tab until the
// navigation board is built, and in place of the workspace when the core cannot load.
import { Trans, useTranslation } from 'react-i18next';
import { entityCount } from '../../core/entityCount';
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
  const count = entityCount();
  return (
    <p>
      <Trans t={t} i18nKey="content.coreCount" count={count} components={[<span key="count" className="badge badge-primary font-mono" data-testid="entity-count" />]} />
    </p>
  );
}
