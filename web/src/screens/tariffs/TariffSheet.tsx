import { useFormField } from '../../kit/form/useFormField';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { TariffAmountsSection } from './TariffAmountsSection';
import { TariffConditionsSection } from './TariffConditionsSection';
import { TariffMainSection } from './TariffMainSection';
import { TariffProductAccountsSection } from './TariffProductAccountsSection';
import { RecordSheet } from '../RecordSheet';

/** The sheet of a contract tariff: its names and links, amounts, product accounts and, for an option, its conditions. */
export function TariffSheet({ entityId }: { entityId: string }) {
  return (
    <RecordSheet endpoint="tariff" entityId={entityId} namespace="tariffSheet" titleField="Label">
      <TariffSections tariffId={entityId} />
    </RecordSheet>
  );
}

function TariffSections({ tariffId }: { tariffId: string }) {
  const readOnly = useSheetReadOnly();
  const isOption = useFormField('ContractOption').value === true;
  const hasId = typeof useFormField('Id').value === 'string';
  const sections = [
    <TariffMainSection key="main" tariffId={tariffId} readOnly={readOnly} />,
    <TariffAmountsSection key="amounts" />,
  ];
  const spans = [3, 3];
  if (hasId) {
    sections.push(<TariffProductAccountsSection key="accounts" tariffId={tariffId} readOnly={readOnly} />);
    spans.push(6);
    if (isOption) {
      sections.push(<TariffConditionsSection key="conditions" tariffId={tariffId} readOnly={readOnly} />);
      spans.push(6);
    }
  }
  return (
    <div className="mx-auto w-full max-w-[64rem]">
      <SectionGrid columns={6} spans={spans} gap={16}>
        {sections}
      </SectionGrid>
    </div>
  );
}
