// The cells of a client's sites and of the records placed at a site (devices, contracts):
// the site and its address, the client's role, coverage and dates there, the site's
// references and the address's access.
import i18next from 'i18next';
import type { TFunction } from 'i18next';
import { memo } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { EntityLabel } from '../../kit/search/EntityLabel';
import type { CellTemplate } from '../../modules/tables/cells/CellTemplate';
import * as coreOps from '../../modules/clientPanels/coreOps';

const DASH = <span className="opacity-40">—</span>;
const text = (v: unknown) => (v === null || v === undefined ? '' : String(v).trim());
const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const fieldLabel = (entity: string, field: string) => coreOps.getFieldLabel(entity, field, i18next.language);
const entityLabel = (entity: string) => i18next.t(`entities:${entity}._label`, { defaultValue: entity });

function Line({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="truncate text-xs leading-tight">
      <span className="opacity-60">{label} : </span>
      {children}
    </div>
  );
}

const valueOrDash = (v: unknown) => (text(v) === '' ? DASH : text(v));

/** A link's role: its client type in bold, its paying number and discount priority. */
export const RoleClientCell = memo(function RoleClientCell({ siteClient }: { siteClient: EntityRecord | undefined }) {
  if (!siteClient) return DASH;
  const typeId = idOf(siteClient.ClientTypeId);
  return (
    <div className="flex flex-col">
      {typeId && (
        <span className="truncate font-bold">
          <EntityLabel storeName="clientType" id={typeId} />
        </span>
      )}
      <Line label={fieldLabel('siteClient', 'PayingClientNumber')}>{valueOrDash(siteClient.PayingClientNumber)}</Line>
      <Line label={fieldLabel('siteClient', 'DiscountPriority')}>{valueOrDash(siteClient.DiscountPriority)}</Line>
    </div>
  );
});

/** A tick in the success colour, or a faint cross, then its label. */
export function CoverageMark({ val, label }: { val: unknown; label: string }) {
  return (
    <span className="inline-flex items-center gap-0.5 text-xs" data-coverage-mark={val === true ? 'on' : 'off'}>
      {val === true ? <span className="text-success">✓</span> : <span className="opacity-30">✗</span>}
      {label}
    </span>
  );
}

/** The short labels of the piece, labour and travel flags ("P", "Ma", "D" in French). */
function shortLabels(): [string, string, string] {
  return [
    fieldLabel('siteClient', 'PieceMaintenance').slice(0, 1),
    fieldLabel('siteClient', 'LabourMaintenance').slice(0, 2),
    fieldLabel('siteClient', 'TravelMaintenance').slice(0, 1),
  ];
}

function CoverageBody({ link, t }: { link: EntityRecord; t: TFunction }) {
  const short = shortLabels();
  const row = (heading: string, fields: readonly string[]) => (
    <div className="flex items-center gap-1.5 text-xs leading-tight">
      <span className="w-16 truncate opacity-60">{heading}</span>
      {fields.map((f, i) => (
        <CoverageMark key={f} val={link[f]} label={short[i]!} />
      ))}
    </div>
  );
  return (
    <div className="flex flex-col" data-coverage-cell>
      {row(t('clientSheet:sites.columns.maintenance'), ['PieceMaintenance', 'LabourMaintenance', 'TravelMaintenance'])}
      {row(t('clientSheet:sites.columns.repair'), ['PieceRepair', 'LabourRepair', 'TravelRepair'])}
      <div className="flex items-center gap-2 text-xs leading-tight">
        <CoverageMark val={link.Notice} label={` ${fieldLabel('siteClient', 'Notice')}`} />
        <CoverageMark val={link.Quotation} label={` ${fieldLabel('siteClient', 'Quotation')}`} />
      </div>
    </div>
  );
}

function DatesBody({ link }: { link: EntityRecord }) {
  const date = (v: unknown) => {
    // The stored date's own day, whatever the time zone.
    const day = /^(\d{4})-(\d{2})-(\d{2})/.exec(text(v));
    return day ? formatDateFr(new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3]))) : DASH;
  };
  return (
    <div className="flex flex-col">
      <Line label={fieldLabel('siteClient', 'EntryDate')}>{date(link.EntryDate)}</Line>
      <Line label={fieldLabel('siteClient', 'ExitDate')}>{date(link.ExitDate)}</Line>
    </div>
  );
}

/** The labels of the site's analytic, energy supplier, salesperson, technician and VAT. */
export const ReferencesCell = memo(function ReferencesCell({ row }: { row: EntityRecord }) {
  const refs = [
    ['analytic', 'AnalyticId'],
    ['energySupplier', 'EnergySupplierId'],
    ['salesperson', 'SalespersonId'],
    ['technician', 'TechnicianId'],
    ['vat', 'VatId'],
  ] as const;
  return (
    <div className="flex flex-col">
      {refs.map(([store, field]) => (
        <Line key={field} label={entityLabel(store)}>
          {idOf(row[field]) ? <EntityLabel storeName={store} id={String(row[field])} /> : DASH}
        </Line>
      ))}
    </div>
  );
});

/** The area and residence lines of an address. */
function AreaLines({ address }: { address: EntityRecord | null | undefined }) {
  const area = idOf(address?.GeographicalAreaId);
  const residence = idOf(address?.ResidenceId);
  return (
    <>
      <Line label={entityLabel('geographicalArea')}>{area ? <EntityLabel storeName="geographicalArea" id={area} /> : DASH}</Line>
      <Line label={entityLabel('residence')}>{residence ? <EntityLabel storeName="residence" id={residence} /> : DASH}</Line>
    </>
  );
}

const streetLine = (address: EntityRecord | null | undefined) =>
  address ? [text(address.Address1), text(address.Zip), text(address.City)].filter((p) => p !== '').join(', ') : '';

/** A site: its name in bold ("Site #<Id>" without one), its street line and its address's details. */
export const SiteAddressBody = memo(function SiteAddressBody({ site }: { site: EntityRecord | null | undefined }) {
  const address = useStoreItem(getStoreByName('address'), idOf(site?.AddressId));
  if (!site) return DASH;
  const name = text(site.Name) || `Site #${text(site.Id)}`;
  const street = streetLine(address);
  return (
    <div className="flex flex-col" data-site-address-body>
      <span className="truncate font-bold">{name}</span>
      {street !== '' && <span className="truncate text-xs">{street}</span>}
      <Line label={fieldLabel('address', 'AdditionalAddress')}>{valueOrDash(address?.AdditionalAddress)}</Line>
      <AreaLines address={address} />
    </div>
  );
});

/** The site of a device, by the site's id. */
export const DeviceAddressCell = memo(function DeviceAddressCell({ siteId }: { siteId: string | null }) {
  const site = useStoreItem(getStoreByName('site'), siteId);
  return site ? <SiteAddressBody site={site} /> : DASH;
});

/** The site of a contract, through its link. */
export const ContractAddressCell = memo(function ContractAddressCell({ siteClientId }: { siteClientId: string | null }) {
  const link = useStoreItem(getStoreByName('siteClient'), siteClientId);
  const site = useStoreItem(getStoreByName('site'), idOf(link?.SiteId));
  return site ? <SiteAddressBody site={site} /> : DASH;
});

const ACCESS = ['Building', 'Stairs', 'Floor', 'Door', 'DoorCode'] as const;

/** An address's building, stairs, floor, door and door code, when any is set. */
export const AccessCell = memo(function AccessCell({ addressId }: { addressId: string | null }) {
  const address = useStoreItem(getStoreByName('address'), addressId);
  if (!address || ACCESS.every((f) => text(address[f]) === '')) return DASH;
  return (
    <div className="flex flex-col">
      {ACCESS.map((f) => (
        <Line key={f} label={fieldLabel('address', f)}>
          {valueOrDash(address[f])}
        </Line>
      ))}
    </div>
  );
});

type LinkMap = ReadonlyMap<string, EntityRecord>;

/** Reads the link of the row live, so a change of the link redraws the cell. */
function LinkCell({ linkId, render }: { linkId: string | undefined; render: (link: EntityRecord) => React.ReactNode }) {
  const link = useStoreItem(getStoreByName('siteClient'), linkId ?? null);
  return link ? <>{render(link)}</> : DASH;
}

const linkIdOf = (links: LinkMap, record: EntityRecord) => {
  const link = links.get(String(record.Id));
  return link ? String(link.Id) : undefined;
};

export const roleClientCellTemplate = (links: LinkMap): CellTemplate =>
  function roleClient(_v, record) {
    return <LinkCell linkId={linkIdOf(links, record)} render={(link) => <RoleClientCell siteClient={link} />} />;
  };
export const siteClientDatesCellTemplate = (links: LinkMap): CellTemplate =>
  function siteClientDates(_v, record) {
    return <LinkCell linkId={linkIdOf(links, record)} render={(link) => <DatesBody link={link} />} />;
  };
export const coverageCellTemplate = (links: LinkMap, t: TFunction): CellTemplate =>
  function coverage(_v, record) {
    return <LinkCell linkId={linkIdOf(links, record)} render={(link) => <CoverageBody link={link} t={t} />} />;
  };
export const referencesCellTemplate = (): CellTemplate =>
  function references(_v, record) {
    return <ReferencesCell row={record} />;
  };
export const siteAddressCellTemplate = (): CellTemplate =>
  function siteAddress(_v, record) {
    return <SiteAddressBody site={record} />;
  };
export const deviceAddressCellTemplate = (sites: ReadonlyMap<string, string>): CellTemplate =>
  function deviceAddress(_v, record) {
    return <DeviceAddressCell siteId={sites.get(String(record.Id)) ?? null} />;
  };
export const contractAddressCellTemplate = (): CellTemplate =>
  function contractAddress(_v, record) {
    return <ContractAddressCell siteClientId={idOf(record.SiteClientId)} />;
  };
export const accessCellTemplate = (): CellTemplate =>
  function access(_v, record) {
    return <AccessCell addressId={idOf(record.AddressId)} />;
  };
