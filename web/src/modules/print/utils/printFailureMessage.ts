import type { TFunction } from 'i18next';

/** The native text of a print whose outcome the printer never gave. */
export const NO_PRINTER_ANSWER = "Aucune réponse de l'imprimante après 120 secondes";

/** The native text of a print whose printer is not there or takes no job. */
export const PRINTER_UNAVAILABLE = 'Imprimante indisponible ou introuvable';

/**
 * The toast text of a failed print: an error's own message (time-outs, the host's failure, the
 * desktop-only refusal); a native failure, which arrives as plain text, the generic text, with a
 * warning when the printer never answered, since the document may still come out, and the
 * printer's name when it is not there.
 */
export function printFailureMessage(failure: unknown, t: TFunction, printer: string): string {
  if (failure instanceof Error) return failure.message;
  // A printer gone since the list was read (removed, unplugged, no longer taking jobs): named,
  // and nothing went to another one.
  if (failure === PRINTER_UNAVAILABLE) return t('print.printerUnavailable', { printer });
  const failed = t('print.failed');
  return failure === NO_PRINTER_ANSWER ? `${failed} ${t('print.noAnswerHint')}` : failed;
}
