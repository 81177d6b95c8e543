import { CalendarDays, ShieldCheck, UserCog } from 'lucide-react';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import type { CollapseProps } from '../../modules/sites/components/CollapseProps';
import { useDiscountPriorityOptions } from '../../modules/sites/hooks/useDiscountPriorityOptions';

export interface SiteClientFormSectionsProps {
  siteClientId: string;
  labels: { roleTitle: string; coverageTitle: string; datesTitle: string; maintenance: string; repair: string };
  roleCollapse?: CollapseProps;
  coverageCollapse?: CollapseProps;
  datesCollapse?: CollapseProps;
}

/** A client's link to a site: its role there, what its coverage includes and its dates. */
export function SiteClientFormSections({ siteClientId, labels, roleCollapse, coverageCollapse, datesCollapse }: SiteClientFormSectionsProps) {
  const priorities = useDiscountPriorityOptions();
  return (
    <FormProvider storeName="siteClient" itemId={siteClientId}>
      <FormSection title={labels.roleTitle} icon={<UserCog className="size-4" aria-hidden />} variant="primary" {...roleCollapse}>
        <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
          <SmartCombobox field="ClientTypeId" storeName="clientType" />
          <NumberInput field="PayingClientNumber" />
          <SmartCombobox field="DiscountPriority" options={priorities} />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={labels.coverageTitle} icon={<ShieldCheck className="size-4" aria-hidden />} variant="error" {...coverageCollapse}>
        <div className="flex flex-col gap-2">
          <div className="text-xs font-semibold opacity-70">{labels.maintenance}</div>
          <div className="flex flex-wrap gap-3">
            <Checkbox field="PieceMaintenance" />
            <Checkbox field="LabourMaintenance" />
            <Checkbox field="TravelMaintenance" />
          </div>
          <div className="text-xs font-semibold opacity-70">{labels.repair}</div>
          <div className="flex flex-wrap gap-3">
            <Checkbox field="PieceRepair" />
            <Checkbox field="LabourRepair" />
            <Checkbox field="TravelRepair" />
          </div>
          <div className="flex flex-wrap gap-3">
            <Checkbox field="Notice" />
            <Checkbox field="Quotation" />
          </div>
        </div>
      </FormSection>
      <FormSection title={labels.datesTitle} icon={<CalendarDays className="size-4" aria-hidden />} variant="accent" {...datesCollapse}>
        <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
          <DatePicker field="EntryDate" />
          <DatePicker field="ExitDate" />
        </AutoFormGrid>
      </FormSection>
    </FormProvider>
  );
}
