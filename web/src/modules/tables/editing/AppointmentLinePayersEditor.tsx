import { useMemo } from 'react';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { useAppointmentLinePayers } from '../cells/useAppointmentLinePayers';
import type { CellEditorProps } from '../columns/ColumnDefinition';
import * as coreOps from '../../../core/ops.generated';

const idText = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null);

/**
 * The payers of an appointment line in its table: the payers of the appointment's site, then
 * the line's own; several on a comment line, at most one on another. The choice is written
 * through the line's payer links (the core's rule keeps, revives, creates and marks them).
 */
export function AppointmentLinePayersEditor({ readOnly, row, itemId }: CellEditorProps) {
  const lineId = itemId || String(row.Id ?? '');
  const appointments = useStoreVersion(getStoreByName('appointment'));
  const siteClients = useStoreVersion(getStoreByName('siteClient'));
  const clients = useStoreVersion(getStoreByName('client'));
  const { payerIds } = useAppointmentLinePayers(lineId);
  const siteId = useMemo(() => {
    const appointment = idText(row.AppointmentId) ? getStoreByName('appointment')?.getById(String(row.AppointmentId)) : undefined;
    const siteClientId = idText(appointment?.SiteClientId);
    return idText(siteClientId ? getStoreByName('siteClient')?.getById(siteClientId)?.SiteId : null);
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the stores' versions
  }, [row.AppointmentId, appointments, siteClients]);
  const key = payerIds.join(',');
  const options = useMemo(
    () => coreOps.payerOptions(siteId ?? '', key === '' ? [] : key.split(',')),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the stores' versions
    [siteId, key, clients, siteClients],
  );
  const setPayers = (ids: readonly string[]) => getStoreByName('invoicePayingClient')?.run((endpoint) => coreOps.setLinePayers(endpoint, lineId, [...ids]));
  const comment = String(row.Type ?? '').toUpperCase() === 'C';
  return comment ? (
    <SmartCombobox options={options} multiSelect values={payerIds} onValuesChange={(values) => setPayers(values.map(String))} readOnly={readOnly} inputSize="xs" className="w-full max-w-md" />
  ) : (
    <SmartCombobox
      options={options}
      value={payerIds[0] ?? null}
      onChange={(value) => setPayers(idText(value) ? [String(value)] : [])}
      readOnly={readOnly}
      inputSize="xs"
      className="w-full max-w-md"
    />
  );
}
