// The grouped cells of a contracts table: the client and its payer, the contract's number,
// type and status, its dates, amounts, invoicing and notes; and the contract type option
// drawn with its colour.
import i18next from 'i18next';
import { memo } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { colorIntToHex } from '../../kit/colors/colorIntToHex';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { ContractStatusBadge } from '../../kit/search/ContractStatusBadge';
import { EntityLabel } from '../../kit/search/EntityLabel';
import type { CellTemplate } from '../../modules/tables/cells/CellTemplate';
import { ClientNameCell } from '../../modules/tables/cells/ClientNameCell';
import { SiteClientClientCell } from '../../modules/tables/cells/SiteClientClientCell';
import { formatMoney } from '../../utils/formatMoney';
import { CONTRACT_INVOICING_PERIODS } from './useContractInvoicingOptions';
import * as coreOps from '../../modules/clientPanels/coreOps';

const DASH = <span className="opacity-40">—</span>;
const text = (v: unknown) => (v === null || v === undefined ? '' : String(v).trim());
const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const label = (field: string) => coreOps.getFieldLabel('contract', field, i18next.language);

/** A date as the French write it (day/month/year), "—" when empty. */
export function frenchDate(v: unknown) {
  const s = text(v);
  if (s === '') return DASH;
  const d = new Date(s.length === 10 ? `${s}T00:00:00` : s);
  return Number.isNaN(d.getTime()) ? s : d.toLocaleDateString('fr-FR');
}

const money = (v: unknown) => (typeof v === 'number' ? formatMoney(v, 'EUR', i18next.language) : DASH);

export function Line({ name, children }: { name: string; children: React.ReactNode }) {
  return (
    <div className="truncate text-xs leading-tight">
      <span className="opacity-60">{name} : </span>
      {children}
    </div>
  );
}

/** A small round swatch of a stored RGB colour; transparent without one. */
export function ColorDot({ color, size = 'size-2.5' }: { color: unknown; size?: string }) {
  const hex = typeof color === 'number' ? colorIntToHex(color) : null;
  return <span className={`inline-block shrink-0 rounded-full border border-base-300 ${size}`} style={{ backgroundColor: hex ?? 'transparent' }} aria-hidden />;
}

/** A contract type option: its colour swatch and its label. */
export function contractTypeOptionRenderer(item: DropdownOption | EntityRecord) {
  const record = item as EntityRecord;
  const name = 'Label' in record ? text(record.Label) : text((item as DropdownOption).label);
  return (
    <span className="inline-flex items-center gap-2" data-contract-type-option="">
      <ColorDot color={record.Color} size="size-3" />
      {name}
    </span>
  );
}

export const ContractClientCell = memo(function ContractClientCell({ row }: { row: EntityRecord }) {
  const payer = idOf(row.PayingClientId);
  return (
    <div className="flex flex-col">
      <span className="truncate font-bold">
        <SiteClientClientCell siteClientId={idOf(row.SiteClientId)} mode="name" />
      </span>
      {payer && (
        <div className="truncate text-xs leading-tight" data-contract-payer={payer}>
          <span className="opacity-60">{label('PayingClientId')} :</span> <ClientNameCell clientId={payer} />
        </div>
      )}
    </div>
  );
});

export const ContractInfoCell = memo(function ContractInfoCell({ row }: { row: EntityRecord }) {
  const typeId = idOf(row.ContractTypeId);
  const type = useStoreItem(getStoreByName('contractType'), typeId);
  return (
    <div className="flex flex-col gap-0.5">
      <span className="truncate font-bold">{text(row.ContractNumber) || DASH}</span>
      <div className="flex items-center gap-1 truncate text-xs leading-tight">
        <span className="opacity-60">{label('ContractTypeId')} : </span>
        {type && typeof type.Color === 'number' && <ColorDot color={type.Color} />}
        {typeId ? <EntityLabel storeName="contractType" id={typeId} /> : DASH}
      </div>
      <span>
        <ContractStatusBadge contract={row} />
      </span>
    </div>
  );
});

export function ContractDatesCell({ row }: { row: EntityRecord }) {
  return (
    <div className="flex flex-col">
      {(['SubscriptionDate', 'Deadline', 'NextMaintenance'] as const).map((f) => (
        <Line key={f} name={label(f)}>
          {frenchDate(row[f])}
        </Line>
      ))}
    </div>
  );
}

export const ContractFinancialCell = memo(function ContractFinancialCell({ row }: { row: EntityRecord }) {
  const reason = idOf(row.CancellationReasonId);
  return (
    <div className="flex flex-col">
      <Line name={label('AmountWithoutTax')}>{money(row.AmountWithoutTax)}</Line>
      <Line name={label('AmountIncludingTax')}>{money(row.AmountIncludingTax)}</Line>
      <Line name={label('CancellationDate')}>{frenchDate(row.CancellationDate)}</Line>
      <Line name={label('CancellationReasonId')}>{reason ? <EntityLabel storeName="cancellationReason" id={reason} /> : DASH}</Line>
    </div>
  );
});

/** An invoicing period by its option's label, else the value as stored, else "—". */
export function invoicingText(v: unknown) {
  if (v === null || v === undefined || v === '') return DASH;
  const known = CONTRACT_INVOICING_PERIODS.find((p) => p === Number(v));
  return known !== undefined ? i18next.t(`contractSheet:options.invoicing.${known}`) : text(v);
}

export const ContractInvoicingCell = memo(function ContractInvoicingCell({ row }: { row: EntityRecord }) {
  const method = idOf(row.PaymentMethodId);
  const group = idOf(row.ContractGroupId);
  return (
    <div className="flex flex-col">
      <Line name={label('Invoicing')}>
        <span data-contract-invoicing="">{invoicingText(row.Invoicing)}</span>
      </Line>
      <Line name={label('PaymentMethodId')}>{method ? <EntityLabel storeName="paymentMethod" id={method} /> : DASH}</Line>
      <Line name={label('PaymentDay')}>{text(row.PaymentDay) || DASH}</Line>
      <Line name={label('NextInvoiceDate')}>{frenchDate(row.NextInvoiceDate)}</Line>
      <Line name={label('ContractGroupId')}>{group ? <EntityLabel storeName="contractGroup" id={group} /> : DASH}</Line>
    </div>
  );
});

function ContractNotesCell({ row }: { row: EntityRecord }) {
  return (
    <div className="flex flex-col">
      {(['Information', 'Instruction'] as const).map((f) => (
        <div key={f} className="line-clamp-2 whitespace-pre-line text-xs leading-tight">
          <span className="opacity-60">{label(f)} : </span>
          {text(row[f]) || DASH}
        </div>
      ))}
    </div>
  );
}

export const contractClientCellTemplate: CellTemplate = (_v, row) => <ContractClientCell row={row} />;
export const contractInfoCellTemplate: CellTemplate = (_v, row) => <ContractInfoCell row={row} />;
export const contractDatesCellTemplate: CellTemplate = (_v, row) => <ContractDatesCell row={row} />;
export const contractFinancialCellTemplate: CellTemplate = (_v, row) => <ContractFinancialCell row={row} />;
export const contractInvoicingCellTemplate: CellTemplate = (_v, row) => <ContractInvoicingCell row={row} />;
export const contractNotesCellTemplate: CellTemplate = (_v, row) => <ContractNotesCell row={row} />;
