import { Info } from 'lucide-react';
import { useEffect, useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { TextArea } from '../../../kit/fields/TextArea';
import { TextInput } from '../../../kit/fields/TextInput';
import { useFormContext } from '../../../kit/form/useFormContext';
import { AgencyCombobox } from '../../../kit/search/AgencyCombobox';
import { DeviceCombobox } from '../../../kit/search/DeviceCombobox';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../../kit/sheet/FormSection';
import { fillCommercialLines, fillTechnicianLines } from '../utils/quotationCommands';
import { useQuotationTextsOfForm } from '../hooks/useQuotationOfForm';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const WATCHED = ['SalespersonId', 'TechnicianId', 'SiteClientId', 'PayingClientId'] as const;
type Watched = Record<(typeof WATCHED)[number], string | null>;
// What the section reads of the quotation; its other fields are bound one by one.
const FIELDS = ['Id', ...WATCHED, 'AnalyticId'] as const;

/**
 * Pushes a newly chosen salesperson or technician onto the lines (each after its question),
 * except on the first render, for a quotation without id, or when the client-at-site or the
 * payer changed at the same time: the client rules then set the defaults themselves.
 */
function useStaffPush(quotation: Watched & { Id: string | null }) {
  const previous = useRef<Watched | null>(null);
  const id = quotation.Id;
  const now: Watched = {
    SalespersonId: quotation.SalespersonId,
    TechnicianId: quotation.TechnicianId,
    SiteClientId: quotation.SiteClientId,
    PayingClientId: quotation.PayingClientId,
  };
  const key = WATCHED.map((f) => now[f] ?? '').join('|');
  useEffect(() => {
    const before = previous.current;
    previous.current = now;
    if (!before || !id) return;
    if (before.SiteClientId !== now.SiteClientId || before.PayingClientId !== now.PayingClientId) return;
    const salesperson = before.SalespersonId !== now.SalespersonId && now.SalespersonId !== null;
    const technician = before.TechnicianId !== now.TechnicianId && now.TechnicianId !== null;
    if (!salesperson && !technician) return;
    // The lines take the quotation as it stands when the choice is made.
    const record = getStoreByName('quotation')?.getById(id);
    if (!record) return;
    void (async () => {
      if (salesperson) await fillCommercialLines(record);
      if (technician) await fillTechnicianLines(record);
    })();
    // Runs once per change of the four watched fields.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, id]);
}

/** "Informations devis": the quotation's header fields. */
export function QuotationInfoSection() {
  const { t } = useTranslation('quotationSheet');
  const form = useFormContext();
  const quotation = useQuotationTextsOfForm(FIELDS);
  useStaffPush(quotation);
  const link = useStoreItem(getStoreByName('siteClient'), quotation.SiteClientId);
  const clientId = textOf(link?.ClientId);
  const siteId = textOf(link?.SiteId);
  const payerId = quotation.PayingClientId ?? clientId;
  const analyticId = quotation.AnalyticId;
  // No condition is undefined: a null condition list switches a select off.
  const collectiveConditions = useMemo(() => (clientId ? [{ Rule: { ClientId: clientId } }] : undefined), [clientId]);
  const deviceConditions = useMemo(() => (siteId ? [{ Rule: { SiteId: siteId } }, { Rule: { Obsolete: 'false' } }] : undefined), [siteId]);
  const constructionConditions = useMemo(() => (payerId ? [{ Rule: { PayingClientId: payerId } }] : undefined), [payerId]);
  const select = t('placeholders.select');
  return (
    <FormSection title={t('sections.info')} icon={<Info />} variant="accent">
      <div data-quotation-info className="flex flex-col gap-3">
        <AutoFormGrid minItemWidth={150} maxColumns={4} gap={12}>
          <TextInput field="QuotationNumber" />
          <DatePicker field="Date" />
          <AgencyCombobox field="AgencyId" clientField="SiteClientId" placeholder={select} />
          <SmartCombobox field="DepotId" storeName="depot" placeholder={select} />
          <TextInput field="Name" span={2} />
          <TextInput field="Description" span={2} />
          <SmartCombobox field="CollectiveContractId" storeName="collectiveContract" queryConditions={collectiveConditions} placeholder={select} />
          <SmartCombobox
            field="SaleTypeId"
            storeName="saleType"
            placeholder={select}
            renderOption={(item) => {
              const saleType = item as EntityRecord;
              const other = textOf(saleType.AnalyticId);
              const warn = other !== null && analyticId !== null && other !== analyticId;
              return (
                <span className={warn ? 'underline decoration-warning decoration-2' : ''} data-analytic-mismatch={warn ? 'true' : undefined}>
                  {String(saleType.Label ?? '')}
                </span>
              );
            }}
          />
          <DeviceCombobox field="DeviceId" queryConditions={deviceConditions} placeholder={select} />
          <SmartCombobox field="AnalyticId" storeName="analytic" placeholder={select} />
          <SmartCombobox
            field="ConstructionSiteId"
            storeName="constructionSite"
            searchFields={['ConstructionSiteNumber', 'Label']}
            queryConditions={constructionConditions}
            placeholder={select}
          />
          <SmartCombobox field="SalespersonId" storeName="salesperson" placeholder={select} />
          <TechnicianCombobox field="TechnicianId" placeholder={select} />
          <Checkbox field="Model" />
          <Checkbox field="MobileModel" />
        </AutoFormGrid>
        <TextArea field="Notes" label={t('fields.internalNotes')} rows={3} readOnly={form?.isReadOnly} />
      </div>
    </FormSection>
  );
}
