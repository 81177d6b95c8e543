import { useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { loadByIds } from '../../data/loading/loadByIds';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useEntityRelationsLoader } from '../../modules/clientPanels/hooks/useEntityRelationsLoader';
import { useFormField } from '../../kit/form/useFormField';
import { ClientNameCell } from '../../modules/tables/cells/ClientNameCell';
import { formatMoney } from '../../utils/formatMoney';
import { useAppointmentSite } from './useAppointmentRecords';
import * as coreOps from '../../modules/appointments/coreOps';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);


const SITE_RELATIONS = ['siteClient'];
// The header, the "Facturer" row and four payers, plus the borders.
const ROW_PX = 33;
const MAX_HEIGHT = ROW_PX * 6 + 2;

/** A client's balance in euros: red below zero, green above, "—" when unknown. */
export function ClientBalanceCell({ clientId }: { clientId: string | null }) {
  const { i18n } = useTranslation();
  const client = useStoreItem(getStoreByName('client'), clientId);
  const balance = typeof client?.Balance === 'number' ? client.Balance : null;
  if (balance === null) return <>—</>;
  const tone = balance < 0 ? 'text-error' : balance > 0 ? 'text-success' : '';
  return <span className={tone}>{formatMoney(balance, 'EUR', i18n.language)}</span>;
}

const Tick = ({ on }: { on: boolean }) => <td className="text-center">{on ? '✓' : ''}</td>;

/**
 * Who pays the appointment: the "Facturer" row from the intervention type, then one row per
 * payer of the site; a click chooses the paying client, or clears it when it already was
 * that client.
 */
export function AppointmentPayersSection({ appointment }: { appointment: EntityRecord }) {
  const { t } = useTranslation('appointmentSheet');
  const { siteId } = useAppointmentSite(appointment);
  const payer = useFormField('PayingClientId');
  const type = useStoreItem(getStoreByName('interventionType'), textOf(appointment.InterventionTypeId));
  const links = useStoreVersion(getStoreByName('siteClient'));
  const loadSite = useEntityRelationsLoader('site', SITE_RELATIONS);
  useEffect(() => {
    if (siteId) void loadSite(siteId).catch(() => undefined);
  }, [siteId, loadSite]);
  const matrix = useMemo(() => coreOps.appointmentPayerMatrix(siteId ?? '', type ?? null), [siteId, type, links]);
  const clientIds = matrix.rows.map((r) => r.clientId).filter((id): id is string => id !== null);
  const key = clientIds.join(',');
  useEffect(() => {
    if (clientIds.length > 0) void loadByIds('client', clientIds).catch(() => undefined);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key]);
  const chosen = textOf(payer.value);
  const readOnly = payer.disabled;
  const choose = (clientId: string | null) => {
    if (readOnly || !clientId) return;
    payer.onChange(chosen === clientId ? null : clientId);
  };
  return (
    <div className="overflow-y-auto rounded border border-base-300" style={{ maxHeight: MAX_HEIGHT }} data-payers-matrix>
      <table className="table table-xs">
        <thead>
          <tr>
            <th className="w-8" />
            <th>{t('payers.matrixHeader')}</th>
            <th className="w-8 text-center">P</th>
            <th className="w-8 text-center">M</th>
            <th className="w-8 text-center">D</th>
            <th className="text-right">{t('payers.balance')}</th>
          </tr>
        </thead>
        <tbody>
          <tr data-payer-row="invoice">
            <td />
            <td className="font-semibold">{t('payers.matrixInvoiceType')}</td>
            <Tick on={matrix.invoice.P} />
            <Tick on={matrix.invoice.M} />
            <Tick on={matrix.invoice.D} />
            <td />
          </tr>
          {matrix.rows.map((row) => {
            const checked = row.clientId !== null && row.clientId === chosen;
            return (
              <tr
                key={row.siteClientId}
                className={readOnly ? '' : 'cursor-pointer hover'}
                data-payer-row={row.clientId ?? ''}
                data-checked={checked || undefined}
                onClick={() => choose(row.clientId)}
              >
                <td>
                  <input
                    type="checkbox"
                    className="checkbox checkbox-xs"
                    checked={checked}
                    disabled={readOnly}
                    title={readOnly ? payer.readOnlyReason : undefined}
                    onClick={(e) => e.stopPropagation()}
                    onChange={() => choose(row.clientId)}
                  />
                </td>
                <td>
                  <ClientNameCell clientId={row.clientId} />
                </td>
                <Tick on={row.P} />
                <Tick on={row.M} />
                <Tick on={row.D} />
                <td className="text-right">
                  <ClientBalanceCell clientId={row.clientId} />
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
