import type { EntityRecord } from '../../../core/coreTypes';
import { AppointmentLinePayersCell } from './AppointmentLinePayersCell';

/** The payers of the row's appointment line. */
export function payersCellTemplate(_value: unknown, record: EntityRecord) {
  return <AppointmentLinePayersCell lineId={typeof record.Id === 'string' ? record.Id : null} />;
}
