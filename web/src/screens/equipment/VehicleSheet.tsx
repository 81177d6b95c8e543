import { Truck, Wrench } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { RecordSheet } from '../RecordSheet';
import { VehicleStockTable } from './VehicleStockTable';

/** The sheet of a technician's vehicle: identification, maintenance and inspections, the stock on board. */
export function VehicleSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('vehicleSheet');
  return (
    <RecordSheet endpoint="vehicle" entityId={entityId} namespace="vehicleSheet" titleField="Designation" subtitleField="Registration">
      <SectionGrid columns={6} spans={[3, 3, 6]} gap={16}>
        <FormSection title={t('sections.identification')} icon={<Truck className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
            <TextInput field="Designation" span={2} />
            <TextInput field="Registration" />
            <NumberInput field="DistanceTraveled" suffix="km" />
            <TextInput field="GeoLocationSystem" />
            <TextInput field="GeoLocationIdentifier" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.maintenance')} icon={<Wrench className="size-4" aria-hidden />} variant="secondary">
          <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
            <NumberInput field="CostPerKilometer" suffix="€" decimals={2} />
            <DatePicker field="LastMaintenance" />
            <DatePicker field="NextMaintenance" />
            <DatePicker field="LastInspection" />
            <DatePicker field="NextInspection" />
          </AutoFormGrid>
        </FormSection>
        <VehicleStockTable vehicleId={entityId} />
      </SectionGrid>
    </RecordSheet>
  );
}
