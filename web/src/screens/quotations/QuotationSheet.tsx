import { Calculator, Info } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { localDateOf } from '../../kit/dates/localDateOf';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { FormProvider } from '../../kit/form/FormProvider';
import { parameterValue } from '../../kit/form/parameterValue';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { warmSheetTablesWhenIdle } from '../../kit/form/warmSheetTables';
import { QuotationCalculationsTab } from '../../modules/quotations/calculations/QuotationCalculationsTab';
import { QuotationInfoTab } from '../../modules/quotations/components/QuotationInfoTab';
import { QuotationLinesDrawer } from '../../modules/quotations/components/QuotationLinesDrawer';
import { QUOTATION_ACTION_LIST, quotationActionTitle, runQuotationAction } from '../../modules/quotations/utils/quotationActions';
import { useLineFocusStore } from '../../modules/reports/state/useLineFocusStore';
import { UserStampBadge } from '../../modules/users/components/UserStampBadge';
import { QuotationDrawerHandle } from './QuotationDrawerHandle';

const RELATIONS = ['quotationLine', 'bonus', 'reference'] as const;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const STAMPS = [
  ['CreationUserId', 'CreationDate'],
  ['RegistrationUserId', 'RegistrationDate'],
  ['EmailUserId', 'EmailDate'],
] as const;

// This code is fetched while the Devis list is idle: what a quotation's sheet asks of the core
// for each field and command is read then, not in the click that opens the first sheet.
warmSheetTablesWhenIdle('quotation', QUOTATION_ACTION_LIST.map((action) => action.id));

/** The tick of the latest live-preview request to focus a line of this quotation. */
function useFocusLineTick(entityId: string): number | undefined {
  return useLineFocusStore((s) => (s.request && s.request.entityType === 'quotation' && s.request.entityId === entityId ? s.request.tick : undefined));
}

/** The sheet of one quotation: its banner, the "Général" tab and the lines drawer with its totals. */
export function QuotationSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('quotationSheet');
  const labelOf = useFieldLabeler('quotation');
  const sheet = useSheet({ endpoint: 'quotation', id: entityId, relations: RELATIONS });
  const quotation = sheet.item;
  const saleType = useStoreItem(getStoreByName('saleType'), textOf(quotation.SaleTypeId));
  const state = useStoreItem(getStoreByName('quotationState'), textOf(quotation.QuotationStateId));
  const saleTypeLabel = textOf(saleType?.Label);
  const number = textOf(quotation.QuotationNumber);
  const openTick = useFocusLineTick(entityId);
  const hasId = textOf(quotation.Id) !== null;

  const badges = useMemo<SheetBadge[]>(() => {
    const out: SheetBadge[] = [];
    if (textOf(quotation.QuotationStateId)) out.push({ variant: 'secondary', text: textOf(state?.Label) ?? '…' });
    const checked = localDateOf(textOf(quotation.QualityControlDate)?.slice(0, 10));
    if (checked) out.push({ variant: 'success', text: t('banner.qualityChecked', { date: formatDateFr(checked) }) });
    for (const [user, date] of STAMPS) {
      const id = textOf(quotation[user]);
      if (id) out.push({ variant: 'neutral', content: <UserStampBadge label={labelOf(user)} userId={id} date={textOf(quotation[date])?.slice(0, 10) ?? null} /> });
    }
    return out;
  }, [quotation, state, t, labelOf]);

  const parameters = useStoreVersion(getStoreByName('parameter'));
  const withReservations = useMemo(() => parameterValue('withReservations') === true, [parameters]);
  const actions = useMemo<BannerActionButton[]>(
    () =>
      QUOTATION_ACTION_LIST.map((action) => ({
        id: action.id,
        icon: action.icon,
        title: quotationActionTitle(action, withReservations),
        onClick: () => {
          // Each command reads the quotation as the store holds it when clicked.
          const current = getStoreByName('quotation')!.getById(entityId) ?? quotation;
          runQuotationAction(action.id, current);
        },
      })),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [entityId, t, withReservations],
  );

  const tabs = useMemo<SheetTabDef[]>(
    () => [
      {
        id: 'general',
        label: t('tabs.general'),
        icon: Info,
        layout: 'scroll',
        render: () => (
          <FormProvider storeName="quotation" itemId={entityId}>
            <QuotationInfoTab />
          </FormProvider>
        ),
      },
      {
        id: 'calculations',
        label: t('tabs.calculations'),
        icon: Calculator,
        layout: 'fill',
        keepMounted: true,
        render: () => (hasId ? <QuotationCalculationsTab quotationId={entityId} /> : null),
      },
    ],
    [entityId, t, hasId],
  );

  return (
    <EntitySheet
      endpoint="quotation"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={number ? t('banner.quotationNumber', { number }) : t('banner.newQuotation')}
      subtitle={saleTypeLabel ?? undefined}
      badges={badges}
      customActions={actions}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
      tabs={tabs}
      defaultTab="general"
      bottomDrawer={{
        closedHeight: 60,
        defaultHeight: 500,
        openTick,
        mountAhead: true,
        renderHandle: (handle) => <QuotationDrawerHandle quotation={quotation} saleTypeLabel={saleTypeLabel} handle={handle} />,
        children: (
          <FormProvider storeName="quotation" itemId={entityId}>
            <QuotationLinesDrawer quotationId={entityId} />
          </FormProvider>
        ),
      }}
    />
  );
}
