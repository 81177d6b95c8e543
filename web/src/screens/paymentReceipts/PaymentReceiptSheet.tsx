import { Ban, HandCoins, Info, Split } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { localDateOf } from '../../kit/dates/localDateOf';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { FormProvider } from '../../kit/form/FormProvider';
import { parameterValue } from '../../kit/form/parameterValue';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { UserStampBadge } from '../../modules/users/components/UserStampBadge';
import { formatMoney } from '../../utils/formatMoney';
import { checkRefund, refundRemainder } from './paymentReceiptCommands';
import { PaymentReceiptDispatchTab } from './PaymentReceiptDispatchTab';
import { PaymentReceiptInfoTab } from './PaymentReceiptInfoTab';
import { RefundModal } from './RefundModal';
import { numberOf } from '../../utils/numberOf';

const RELATIONS = ['paymentReceiptDetail', 'contractPaymentReceipt'] as const;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

/** The receipt's amounts under the banner and how much of it is dispatched. */
function ReceiptAmounts({ amount, dispatched, remaining }: { amount: number; dispatched: number; remaining: number }) {
  const { i18n } = useTranslation();
  const labelOf = useFieldLabeler('paymentReceipt');
  const money = (v: number) => formatMoney(v, 'EUR', i18n.language);
  const colour = remaining === 0 ? 'text-success' : remaining < 0 ? 'text-error' : 'text-warning';
  return (
    <div className="flex flex-wrap items-center gap-4 text-sm" data-receipt-amounts>
      <span>
        {labelOf('Amount')} <b data-receipt-amount>{money(amount)}</b>
      </span>
      <span>
        {labelOf('DispatchedAmount')} <b data-receipt-dispatched>{money(dispatched)}</b>
      </span>
      <span>
        {labelOf('RemainingAmount')} <b className={colour} data-receipt-remaining>{money(remaining)}</b>
      </span>
      <progress className="progress progress-primary w-40" value={amount > 0 ? Math.min(dispatched, amount) : 0} max={amount > 0 ? amount : 1} data-receipt-progress />
    </div>
  );
}

/** The sheet of one payment receipt: its information, and its dispatch onto the client's invoices. */
export function PaymentReceiptSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('paymentReceiptSheet');
  const labelOf = useFieldLabeler('paymentReceipt');
  const sheet = useSheet({ endpoint: 'paymentReceipt', id: entityId, relations: RELATIONS });
  const receipt = sheet.item;
  // Its day as every sheet shows a date (31/01/2026), not as it is stored.
  const receiptDate = localDateOf(textOf(receipt.Date)?.slice(0, 10));
  const hasId = textOf(receipt.Id) !== null;
  const [refunding, setRefunding] = useState(false);
  const parameters = useStoreVersion(getStoreByName('parameter'));
  const refundOn = useMemo(() => parameterValue('specific') === 'TRELM47', [parameters]);
  const update = useActionAccess('paymentReceipt', 'update', entityId);
  const readOnly = update.level !== AccessLevel.Modify;

  const badges = useMemo<SheetBadge[]>(() => {
    const out: SheetBadge[] = [{ variant: 'warning', text: t('banner.wip') }];
    if (receipt.Cancelled === true) out.push({ variant: 'error', text: t('banner.cancelled') });
    if (receipt.TransferredtoAcoounting === true) out.push({ variant: 'warning', text: t('banner.inAccounting') });
    if (textOf(receipt.BankDepositId)) out.push({ variant: 'info', text: t('banner.inBankDeposit') });
    const creator = textOf(receipt.CreatorUserId);
    if (creator) out.push({ variant: 'neutral', content: <UserStampBadge label={labelOf('CreatorUserId')} userId={creator} date={textOf(receipt.InputDate)?.slice(0, 10) ?? null} /> });
    return out;
  }, [receipt, t, labelOf]);

  const actions = useMemo<BannerActionButton[]>(() => {
    const out: BannerActionButton[] = [{ id: 'cancelReceipt', icon: Ban, title: t('actions.cancelReceipt'), onClick: () => undefined, disabled: true }];
    if (refundOn)
      out.push({
        id: 'refundRemainder',
        icon: HandCoins,
        title: t('actions.refund'),
        onClick: () => void checkRefund(entityId).then((ok) => ok && setRefunding(true)),
      });
    return out;
  }, [t, refundOn, entityId]);

  const tabs = useMemo<SheetTabDef[]>(
    () => [
      {
        id: 'information',
        label: t('tabs.information'),
        icon: Info,
        layout: 'scroll',
        render: () => (
          <FormProvider storeName="paymentReceipt" itemId={entityId}>
            <PaymentReceiptInfoTab />
          </FormProvider>
        ),
      },
      {
        id: 'dispatch',
        label: t('tabs.dispatch'),
        icon: Split,
        layout: 'scroll',
        keepMounted: true,
        render: () => (hasId ? <PaymentReceiptDispatchTab receiptId={entityId} readOnly={readOnly} /> : null),
      },
    ],
    [entityId, t, hasId, readOnly],
  );

  return (
    <>
      <EntitySheet
        endpoint="paymentReceipt"
        entityId={entityId}
        entityType={t('banner.entityType')}
        title={textOf(receipt.Label) ?? t('banner.new')}
        subtitle={receiptDate ? formatDateFr(receiptDate) : undefined}
        badges={badges}
        headerContent={hasId ? <ReceiptAmounts amount={numberOf(receipt.Amount)} dispatched={numberOf(receipt.DispatchedAmount)} remaining={numberOf(receipt.RemainingAmount)} /> : undefined}
        customActions={actions}
        save={sheet.save}
        isSaving={sheet.isSaving}
        isMarkedForDeletion={sheet.isMarkedForDeletion}
        tabs={tabs}
        defaultTab="information"
      />
      <RefundModal
        receiptId={entityId}
        isOpen={refunding}
        onClose={() => setRefunding(false)}
        onConfirm={(date, bankId) => {
          setRefunding(false);
          void refundRemainder(entityId, date, bankId);
        }}
      />
    </>
  );
}
