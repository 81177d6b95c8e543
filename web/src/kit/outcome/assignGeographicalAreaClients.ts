import i18next from 'i18next';
import { handleUcaOutcome } from './handleUcaOutcome';

/**
 * The geographical-area sheet's "assign clients" action. The server does not provide it yet,
 * so the user is told so in the same words as any other action the server lacks.
 */
export function assignGeographicalAreaClients(): void {
  handleUcaOutcome(
    { outcome: 'not-implemented' },
    { label: i18next.t('actions.assignClients', { ns: 'geographicalAreaSheet' }) },
  );
}
