import { memo } from 'react';
import type { CellTemplate } from './CellTemplate';
import { EntityLabelLoading } from './EntityLabelLoading';
import { EntityLabelUnavailable } from './EntityLabelUnavailable';
import { useEntityResolution } from '../../../data/hooks/useEntityResolution';

const ClientReference = memo(function ClientReference({ clientId }: { clientId: string | null }) {
  const client = useEntityResolution('client', clientId);
  if (client.status === 'empty') return <>-</>;
  if (client.status === 'loading') return <EntityLabelLoading />;
  if (client.status === 'unavailable') return <EntityLabelUnavailable id={client.id} />;
  const reference = client.record.Reference;
  return <>{typeof reference === 'string' && reference !== '' ? reference : '-'}</>;
});

/** The reference of the receipt's client. */
export const paymentReceiptClientReferenceCellTemplate: CellTemplate = (_value, record) => (
  <ClientReference clientId={typeof record.ClientId === 'string' && record.ClientId !== '' ? record.ClientId : null} />
);
