import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { PriceTriple } from '../../core/types/services';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { FormSection } from '../../kit/sheet/FormSection';
import * as coreOps from '../../modules/constructionSites/coreOps';

const euros = new Intl.NumberFormat('fr-FR', { style: 'currency', currency: 'EUR' });
const percent = new Intl.NumberFormat('fr-FR', { minimumFractionDigits: 2, maximumFractionDigits: 2 });
/** The margin on cost, 0 on a zero cost. */
const marginOnCost = (t: PriceTriple) => (t.pr === 0 ? 0 : ((t.pv - t.pr) * 100) / t.pr);

/** "Totaux des devis rattachés": the pieces, labour and total of the site's quotations that the stores hold. */
export function ConstructionSiteProfitabilityTab({ constructionSiteId }: { constructionSiteId: string }) {
  const { t } = useTranslation('constructionSiteSheet');
  const quotations = useStoreCache(getStoreByName('quotation'));
  const lines = useStoreCache(getStoreByName('quotationLine'));
  const summary = useMemo(() => {
    const ofSite = quotations.filter((q) => q.ConstructionSiteId === constructionSiteId);
    const ids = new Set(ofSite.map((q) => q.Id));
    return coreOps.computeLinesPricingSummary(constructionSiteId, ofSite, lines.filter((l) => ids.has(l.QuotationId)));
  }, [quotations, lines, constructionSiteId]);
  const rows: [string, PriceTriple][] = [
    ['pieces', summary.pieces],
    ['labour', summary.labour],
    ['total', summary.total],
  ];
  return (
    <FormSection title={t('sections.quotationTotals')} variant="accent">
      <table className="table table-sm" data-site-profitability>
        <thead>
          <tr>
            <th />
            <th className="text-right">{t('totals.amount')}</th>
            <th className="text-right">{t('totals.margin')}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map(([key, triple]) => (
            <tr key={key} data-total-row={key}>
              <th>{t(`totals.${key}`)}</th>
              <td className="text-right" data-amount>
                {euros.format(triple.pv)}
              </td>
              <td className="text-right" data-margin>
                {`${percent.format(marginOnCost(triple))} %`}
              </td>
            </tr>
          ))}
        </tbody>
        <tfoot>
          <tr>
            <th>{t('totals.time')}</th>
            <td className="text-right" colSpan={2} data-labour-time>
              {summary.labourTime || '-'}
            </td>
          </tr>
        </tfoot>
      </table>
    </FormSection>
  );
}
