import i18next from 'i18next';

/** The marker of a record the server does not have, naming its id. */
export function EntityLabelUnavailable({ id }: { id: string }) {
  return (
    <span className="text-xs italic text-warning" title={id}>
      {i18next.t('genericTable:cells.unavailable', { id: id.slice(0, 8) })}
    </span>
  );
}
