import { useTranslation } from 'react-i18next';

/** The pill of a page of the guide's first edition. */
export function ObsoleteBadge() {
  const { t } = useTranslation('documentation');
  return (
    <span className="shrink-0 rounded-full bg-warning px-1.5 py-px text-[0.65rem] font-semibold uppercase tracking-wide text-warning-content" data-testid="obsolete-badge">
      {t('obsolete')}
    </span>
  );
}
