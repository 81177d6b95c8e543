// The 50 entity tab targets: endpoint (the list configuration's key), the name of its sheet
// screen (null for the three entities without a sheet) and its icon, in the list catalogue's
// order. The list configurations proper (columns, toolbars, titles) join this table by endpoint.
import {
  ArrowLeftRight, Banknote, Bell, BookOpen, Boxes, Briefcase, Building, Building2, CalendarCheck,
  CalendarDays, CalendarRange, CalendarX, ClipboardList, Clock, Contact, Cpu, Droplets, FileCheck, FileCog, FileInput,
  FileSignature, FileSpreadsheet, FileText, Files, Flame, FolderTree, Gauge, Hammer, HardHat, Home, Landmark, ListChecks,
  Mail, Map, MapPin, MessageSquare, Package, Phone, PiggyBank, ReceiptEuro, Ruler, ScanSearch, ShieldCheck,
  ShoppingCart, Store, Tag, Trash2, TriangleAlert, Truck, Users, Wrench,
} from 'lucide-react';
import type { TabIcon } from '../state/TabDescriptor';

export interface EntityTabTarget {
  endpoint: string;
  /** The sheet screen's name, or null when the entity has a list only. */
  sheet: string | null;
  icon: TabIcon;
}

const sheet = (endpoint: string) => `${endpoint[0]!.toUpperCase()}${endpoint.slice(1)}Sheet`;
const target = (endpoint: string, icon: TabIcon, hasSheet = true): EntityTabTarget => ({
  endpoint,
  sheet: hasSheet ? sheet(endpoint) : null,
  icon,
});

export const ENTITY_TAB_TARGETS: readonly EntityTabTarget[] = [
  target('constructionSite', HardHat),
  target('geographicalArea', Map),
  target('comment', MessageSquare),
  target('typicalEmailContent', Mail),
  target('technicianUnavailability', CalendarX),
  target('tariff', ReceiptEuro),
  target('residence', Building),
  target('anomaly', TriangleAlert, false),
  target('installer', Hammer),
  target('guarantee', ShieldCheck),
  target('measurementDevice', Gauge),
  target('measurementType', Ruler),
  target('bottle', Droplets),
  target('detector', ScanSearch),
  target('wasteReceiver', Trash2),
  target('bank', Landmark),
  target('accountingEntry', BookOpen, false),
  target('anomalyModel', Bell),
  target('bankDeposit', PiggyBank),
  target('workDay', CalendarDays),
  target('timeSlot', Clock),
  target('vehicle', Truck),
  target('articleSupplier', Store),
  target('article', Package),
  target('client', Users),
  target('quotation', FileText),
  target('appointment', CalendarCheck),
  target('movement', ArrowLeftRight),
  target('planning', CalendarRange),
  target('siteClient', Contact, false),
  target('site', MapPin),
  target('collectiveContract', Building2),
  target('contract', FileSignature),
  target('contractType', FileCog),
  target('device', Flame),
  target('salesperson', Briefcase),
  target('technician', Wrench),
  target('saleType', Tag),
  target('call', Phone),
  target('interventionType', ListChecks),
  target('deviceType', Cpu),
  target('deviceCategory', FolderTree),
  target('invoice', FileSpreadsheet),
  target('deliveryNote', FileCheck),
  target('paymentReceipt', Banknote),
  target('purchase', ShoppingCart),
  target('supplierOrder', ClipboardList),
  target('supplierInvoice', FileInput),
  target('agency', Home),
  target('company', Boxes),
];

/** The same table keyed by lower-cased endpoint, for sheet ids (compared without regard to case). */
export const ENTITY_TAB_TARGETS_BY_LOWER_ENDPOINT: ReadonlyMap<string, EntityTabTarget> = new globalThis.Map(
  ENTITY_TAB_TARGETS.map((t) => [t.endpoint.toLowerCase(), t]),
);

export const ENTITY_TAB_TARGETS_BY_LIST_ID: ReadonlyMap<string, EntityTabTarget> = new globalThis.Map(
  ENTITY_TAB_TARGETS.map((t) => [`${t.endpoint}s`, t]),
);

/** The icon of a favourite whose id resolves to nothing. */
export const GENERIC_TAB_ICON: TabIcon = Files;
