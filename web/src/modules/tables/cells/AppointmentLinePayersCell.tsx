import { memo } from 'react';
import { ClientNameCell } from './ClientNameCell';
import { Muted } from './Muted';
import { useAppointmentLinePayers } from './useAppointmentLinePayers';

/** The paying clients of an appointment line, one per line, or a muted "—" for none. */
export const AppointmentLinePayersCell = memo(function AppointmentLinePayersCell({ lineId }: { lineId: string | null | undefined }) {
  const { payerIds } = useAppointmentLinePayers(lineId);
  if (payerIds.length === 0) return <Muted>—</Muted>;
  return (
    <div className="flex flex-col leading-tight">
      {payerIds.map((id) => (
        <span key={id} className="truncate">
          <ClientNameCell clientId={id} />
        </span>
      ))}
    </div>
  );
});
