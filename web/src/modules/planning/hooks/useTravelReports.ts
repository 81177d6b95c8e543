// The road distance and time from the selected appointment to each other displayed one. Results
// are cached per pair of points for the life of the page; each computation carries a sequence
// number and only the latest may show its reports or its warning.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getApiActionService } from '../../../data/actions/getApiActionService';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { planningCore, type TravelReport, type TravelResult } from '../utils/planningCore';

const EMPTY: Record<string, TravelReport> = {};

function reportOf(result: TravelResult): TravelReport | null {
  if (result.kind === 'travel') return result;
  if (result.kind === 'tooFar') return { kind: 'tooFar', rangeKm: 400 };
  return null;
}

export function useTravelReports(enabled: boolean, selectedAppointmentId: string | null, appointmentIds: readonly string[]) {
  const { t, i18n } = useTranslation('planning');
  const [reports, setReports] = useState<Record<string, TravelReport>>(EMPTY);
  const cache = useRef<Record<string, TravelResult>>({});
  const sequence = useRef(0);
  const addresses = useStoreVersion(getStoreByName('address'));

  useEffect(() => {
    const mine = ++sequence.current;
    if (!enabled || !selectedAppointmentId) {
      setReports(EMPTY);
      return;
    }
    const plan = planningCore.travelReportsPlan(selectedAppointmentId, appointmentIds, cache.current);
    setReports(plan.reports);
    if (!plan.origin || plan.toRequest.length === 0) return;
    const origin = plan.origin;
    void (async () => {
      try {
        const matrix = planningCore.travelPlan(origin, plan.toRequest.map((r) => r.point));
        const results: TravelResult[] = plan.toRequest.map(() => ({ kind: 'tooFar' }));
        const client = getApiActionService();
        for (const batch of matrix.batches) {
          const answer = await client.post(matrix.path, batch.body);
          const read = planningCore.readTravelAnswer(answer, batch.indexes.length);
          batch.indexes.forEach((index, i) => (results[index] = read[i]!));
        }
        plan.toRequest.forEach((r, i) => (cache.current[r.key] = results[i]!));
        if (mine !== sequence.current) return;
        const next = { ...plan.reports };
        plan.toRequest.forEach((r, i) => {
          const report = reportOf(results[i]!);
          if (report) next[r.id] = report;
        });
        setReports(next);
      } catch (error) {
        if (mine !== sequence.current) return;
        console.warn(error);
        notify.warning(t('distances.unavailable'));
      }
    })();
  }, [enabled, selectedAppointmentId, appointmentIds, addresses, i18n.language, t]);

  return reports;
}
