import i18next from 'i18next';

/** The placeholder of a record still on its way. */
export function EntityLabelLoading() {
  return <span className="skeleton inline-block h-3 w-16 align-middle" aria-label={i18next.t('genericTable:cells.loading')} />;
}
