import { useTranslation } from 'react-i18next';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { TariffAmountsSection } from './TariffAmountsSection';
import { TariffConditionsSection } from './TariffConditionsSection';
import { TariffMainSection } from './TariffMainSection';
import { TariffProductAccountsSection } from './TariffProductAccountsSection';

/** The sheet of a contract tariff: its names and links, amounts, product accounts and, for an option, its conditions. */
export function TariffSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('tariffSheet');
  const sheet = useSheet({ endpoint: 'tariff', id: entityId });
  const label = typeof sheet.item.Label === 'string' && sheet.item.Label !== '' ? sheet.item.Label : t('banner.new');
  return (
    <EntitySheet
      endpoint="tariff"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={label}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <TariffSections tariffId={entityId} isOption={sheet.item.ContractOption === true} hasId={typeof sheet.item.Id === 'string'} />
    </EntitySheet>
  );
}

function TariffSections({ tariffId, isOption, hasId }: { tariffId: string; isOption: boolean; hasId: boolean }) {
  const readOnly = useSheetReadOnly();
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
