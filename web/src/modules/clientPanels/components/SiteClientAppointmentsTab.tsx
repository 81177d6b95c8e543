import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { localToday } from '../utils/localToday';
import { InfoPanelAppointmentCard } from './InfoPanelAppointmentCard';
import * as coreOps from '../../../core/ops.generated';

const RELATIONS = ['interventionType', 'technician', 'appointmentState', 'timeSlot'];

/** The coming appointments of the client at the site (and those without a start), as cards. */
export function SiteClientAppointmentsTab({ siteClientId }: { siteClientId: string | null | undefined }) {
  const { t } = useTranslation('clientSheet');
  const [today] = useState(localToday);
  const store = getStoreByName('appointment');
  useEffect(() => {
    if (!siteClientId) return;
    void store?.getAll(
      50,
      1,
      {
        Operator: 'AND',
        Conditions: [
          { Rule: { SiteClientId: siteClientId } },
          { Group: { Operator: 'OR', Conditions: [{ Rule: { StartDatetime: 'null' } }, { Rule: { StartDatetime: `>=${today}` } }] } },
        ],
      },
      RELATIONS,
    );
  }, [siteClientId, store, today]);
  const version = useStoreVersion(store);
  const appointments = useMemo(
    () =>
      siteClientId
        ? coreOps.upcomingAppointmentIds(siteClientId, today)
            .map((id) => store?.getById(id))
            .filter((a): a is EntityRecord => a !== undefined)
        : [],
    // The list follows the cached appointments.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [siteClientId, today, version],
  );
  if (!siteClientId) return <p className="p-2 text-sm text-base-content/70">{t('infoPanel.cards.noSiteClientAppointments')}</p>;
  if (appointments.length === 0) return <p className="p-2 text-sm text-base-content/70">{t('infoPanel.cards.noAppointments')}</p>;
  return (
    <div className="grid grid-cols-1 gap-2 p-1 sm:grid-cols-2" data-cards="appointments">
      {appointments.map((a) => (
        <InfoPanelAppointmentCard key={String(a.Id)} rdv={a} />
      ))}
    </div>
  );
}
