// Every entity with a list module, in the order every list consumer walks them: the store it
// shows, the sheet of one record with its tab title, the extra toolbar actions and whether the
// list may save, delete or create rows. The tab ids and module tiles are derived from it.
import i18next from 'i18next';
import {
  Archive, ArrowLeftRight, ArrowRightLeft, Ban, Banknote, Bell, BookOpen, Boxes, Briefcase, Building, Building2,
  CalendarCheck, CalendarClock, CalendarDays, CalendarPlus, CalendarRange, CalendarX, CheckCircle, ClipboardList, Clock,
  Contact, Copy, Cpu, Download, Droplets, FileCheck, FileCog, FileInput, FileMinus, FileSignature,
  FileSpreadsheet, FileText, Flame, FolderOpen, FolderTree, Gauge, Hammer, HardHat, Home, Landmark, ListChecks, Mail,
  Map, MapPin, MapPinned, MessageSquare, Package, PackageCheck, PackagePlus, Phone, PhoneCall, PiggyBank, PlusCircle,
  Receipt, ReceiptEuro, RefreshCw, Repeat, Route, Ruler, ScanSearch, Search, Send, ShieldCheck, ShoppingCart,
  Smartphone, Store, Tag, Trash2, TriangleAlert, Truck, Upload, UserCog, UserPlus, Users, Wrench, XCircle,
} from 'lucide-react';
import { createElement } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { formatInterfaceDate } from '../../../kit/dates/formatInterfaceDate';
import { notify } from '../../../kit/dialogs/notify';
import type { TabIcon } from '../../tabs/state/TabDescriptor';
import { quotationToolbarActions } from '../../quotations/utils/quotationActions';
import { listActionHandlers } from '../state/listActionHandlers';
import type { EntityListConfig } from './EntityListConfig';
import { sheetScreen } from './sheetScreen';
import type { ToolbarActionDef } from './ToolbarActionDef';

type Icon = typeof Copy;

interface ActionSpec {
  id: string;
  /** The text key, in the "genericTable" namespace unless it names its own. */
  key: string;
  fr: string;
  icon: Icon;
  lockAction?: string;
  requiresSelection?: boolean;
  disabled?: ToolbarActionDef['disabled'];
  variant?: string;
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/**
 * The title of a record not saved yet, in the interface language: the list's own French text
 * in French, elsewhere the text of its sheet's key of the same meaning (the French text when
 * that language has none). Read at each call, so a tab titled again after a change of
 * language reads the new language.
 */
const fresh = (key: string, fr: string) => (): string => (i18next.language === 'fr' ? fr : i18next.t(key, { defaultValue: fr }));

/** The field's text, or the fallback when it is empty. */
const fieldOr = (field: string, fallback: string | (() => string)) => (r: EntityRecord) =>
  text(r[field]) || (typeof fallback === 'string' ? fallback : fallback());

/** A date of a title, as the interface language writes it ("25/12/2026"), read at each call. */
function localDate(value: unknown): string {
  if (value === null || value === undefined || value === '') return '';
  return formatInterfaceDate(String(value));
}

/** The date field's text in the interface language, or the fallback when it is empty. */
const dateOr = (field: string, fallback: () => string) => (r: EntityRecord) => localDate(r[field]) || fallback();

function actions(endpoint: string, specs: ActionSpec[]): () => ToolbarActionDef[] {
  return () =>
    specs.map((s) => ({
      id: s.id,
      lockAction: s.lockAction,
      tooltip: i18next.t(s.key.includes(':') ? s.key : `genericTable:listActions.${s.key}`, { defaultValue: s.fr }),
      icon: createElement(s.icon, { size: 16 }),
      requiresSelection: s.requiresSelection ?? true,
      disabled: s.disabled,
      ...(s.variant !== undefined ? { variant: s.variant } : {}),
      onClick: (records, context) => {
        const handler = listActionHandlers.get(endpoint, s.id);
        if (handler) return handler(records, context);
        notify.info(i18next.t('genericTable:listActions.unavailable', { defaultValue: "Cette action n'est pas encore disponible." }));
      },
    }));
}

const one = (test?: (r: EntityRecord) => boolean) => (records: EntityRecord[]) => records.length !== 1 || (test ? !test(records[0]!) : false);
const always = () => true;
const hasId = (r: EntityRecord) => text(r.Id) !== '';
/** Selection rules: exactly one row, at least one (the default), or none needed. */
const exactlyOne = (test?: (r: EntityRecord) => boolean): Partial<ActionSpec> => ({ disabled: one(test) });
const noSelection: Partial<ActionSpec> = { requiresSelection: false };
/** An action whose tooltip is the text of `key` in the sheet namespace `ns`. */
const sheetAction = (ns: string, id: string, key: string, fr: string, icon: Icon, more: Partial<ActionSpec> = {}) =>
  a(id, fr, icon, { key: `${ns}:actions.${key}`, ...more });

const a = (id: string, fr: string, icon: Icon, more: Partial<ActionSpec> = {}): ActionSpec => ({ id, key: id, fr, icon, ...more });
/** An appointment action, with the sheet banner's text of the same id; one is cashed, duplicated or quoted at a time. */
const appointmentAction = (id: string, fr: string, icon: Icon, more: Partial<ActionSpec> = {}) =>
  sheetAction('appointmentSheet', id, id, fr, icon, more);
const clientAction = (id: string, key: string, fr: string, icon: Icon, lockAction: string, test?: (r: EntityRecord) => boolean) =>
  a(id, fr, icon, { key: `clientSheet:actions.${key}`, lockAction, disabled: one(test) });
const collectiveAction = (id: string, key: string, fr: string, icon: Icon, more: Partial<ActionSpec> = {}) =>
  a(id, fr, icon, { key: `collectiveContractSheet:actions.${key}`, lockAction: id, ...more });

interface Entry {
  icon: TabIcon;
  sheet?: string | null;
  title: (r: EntityRecord) => string;
  actions?: ActionSpec[];
  /** A toolbar its screen builds itself, instead of `actions`. */
  toolbar?: () => ToolbarActionDef[];
  allowSave?: false;
  allowDelete?: false;
  allowCreate?: false;
}

const entries: [string, Entry][] = [
  ['constructionSite', { icon: HardHat, title: fieldOr('ConstructionSiteNumber', fresh('constructionSiteSheet:title.new', 'Nouveau chantier')) }],
  ['geographicalArea', { icon: Map, title: fieldOr('Label', fresh('geographicalAreaSheet:banner.new', 'Nouvelle zone géographique')), actions: [sheetAction('geographicalAreaSheet', 'assignClients', 'assignClients', 'Assigner les clients', UserPlus)] }],
  ['comment', { icon: MessageSquare, title: fieldOr('Label', fresh('commentSheet:banner.new', 'Nouveau modèle de commentaire')) }],
  ['typicalEmailContent', { icon: Mail, title: fieldOr('Label', fresh('typicalEmailContentSheet:banner.new', "Nouveau modèle d'e-mail")) }],
  ['technicianUnavailability', { icon: CalendarX, title: dateOr('StartDatetime', fresh('technicianUnavailabilitySheet:banner.new', 'Nouvelle indisponibilité')) }],
  ['tariff', { icon: ReceiptEuro, title: fieldOr('Label', fresh('tariffSheet:banner.new', 'Nouveau tarif contrat')) }],
  [
    'residence',
    {
      icon: Building,
      title: fieldOr('Name', fresh('residenceSheet:banner.new', 'Nouvelle résidence')),
      actions: [a('addDevice', 'Ajouter un appareil', PlusCircle, { key: 'residenceSheet:actions.addDevice', disabled: one() })],
    },
  ],
  [
    'anomaly',
    {
      icon: TriangleAlert,
      sheet: null,
      title: fieldOr('Description', 'Anomalie'),
      actions: [a('openClient', 'Ouvrir le client', Users, { key: 'anomalyList:actions.openClient', disabled: one() })],
    },
  ],
  ['installer', { icon: Hammer, title: fieldOr('Name', fresh('installerSheet:banner.new', 'Nouvel installateur')) }],
  [
    'guarantee',
    { icon: ShieldCheck, title: (r) => (r.DocketNumber !== null && r.DocketNumber !== undefined ? `Bordereau ${text(r.DocketNumber)}` : fresh('guaranteeSheet:banner.new', 'Nouvelle garantie')()) },
  ],
  ['measurementDevice', { icon: Gauge, title: fieldOr('Reference', fresh('measurementDeviceSheet:banner.new', 'Nouvel appareil de mesure')) }],
  ['measurementType', { icon: Ruler, title: fieldOr('Label', fresh('measurementTypeSheet:banner.new', 'Nouveau type de mesure')) }],
  ['bottle', { icon: Droplets, title: fieldOr('Code', fresh('bottleSheet:banner.new', 'Nouvelle bouteille')) }],
  ['detector', { icon: ScanSearch, title: fieldOr('Label', fresh('detectorSheet:banner.new', 'Nouveau détecteur de fuites')) }],
  ['wasteReceiver', { icon: Trash2, title: fieldOr('Name', fresh('wasteReceiverSheet:banner.new', 'Nouveau destinataire de déchets')) }],
  ['bank', { icon: Landmark, title: fieldOr('Name', fresh('bankSheet:banner.new', 'Nouvelle banque')) }],
  ['accountingEntry', { icon: BookOpen, sheet: null, title: fieldOr('EntryLabel', 'Écriture comptable'), allowSave: false, allowDelete: false, allowCreate: false }],
  ['anomalyModel', { icon: Bell, title: fieldOr('Label', fresh('anomalyModelSheet:banner.new', "Nouveau modèle d'anomalie")) }],
  ['bankDeposit', { icon: PiggyBank, title: dateOr('Date', fresh('bankDepositSheet:banner.new', 'Nouvelle remise')) }],
  ['workDay', { icon: CalendarDays, title: dateOr('Date', fresh('workDaySheet:banner.new', 'Nouvelle journée')) }],
  ['timeSlot', { icon: Clock, title: fieldOr('Label', fresh('timeSlotSheet:banner.new', 'Nouvelle tranche horaire')) }],
  ['vehicle', { icon: Truck, title: fieldOr('Designation', fresh('vehicleSheet:banner.new', 'Nouveau véhicule')) }],
  ['articleSupplier', { icon: Store, title: fieldOr('Name', fresh('articleSupplierSheet:banner.new', 'Nouveau fournisseur')) }],
  [
    'article',
    {
      icon: Package,
      title: (r) => `${text(r.Reference) || fresh('articleSheet:title.newArticle', 'Nouvel article')()}${text(r.Label) ? ` - ${text(r.Label)}` : ''}`,
      actions: [sheetAction('articleSheet', 'duplicate', 'duplicate', 'Dupliquer', Copy, exactlyOne())],
    },
  ],
  [
    'client',
    {
      icon: Users,
      title: fieldOr('Reference', fresh('clientSheet:title.newClient', 'Nouveau client')),
      actions: [
        clientAction('create-call', 'createCall', 'Créer un appel', PhoneCall, 'createCall', (r) => text(r.Id) !== ''),
        clientAction('create-appointment', 'createAppointment', 'Créer un rendez-vous', CalendarPlus, 'createAppointment'),
        clientAction('bill-contracts', 'billContracts', 'Facturer les contrats', Receipt, 'billContracts'),
        clientAction(
          'plan-periodic-maintenance',
          'planPeriodicMaintenance',
          'Planifier entretien périodique',
          Repeat,
          'planPeriodicMaintenance',
          (r) => r.UnderContract === true,
        ),
        clientAction('geolocate', 'geolocate', 'Compléter coordonnées', MapPinned, 'geolocate'),
        clientAction(
          'reassign-client-data',
          'reassignClientData',
          "Associer les contrats, le parc et l'historique à un autre client",
          UserCog,
          'reassignData',
        ),
        clientAction('change-occupant', 'changeOccupant', "Changer d'occupant", ArrowLeftRight, 'changeOccupant'),
      ],
    },
  ],
  [
    'quotation',
    {
      icon: FileText,
      title: fieldOr('QuotationNumber', fresh('quotationSheet:banner.newQuotation', 'Nouveau devis')),
      toolbar: quotationToolbarActions,
    },
  ],
  [
    'appointment',
    {
      icon: CalendarCheck,
      title: (r) => text(r.AppointmentNumber) || fresh('appointmentSheet:banner.newAppointment', 'Nouveau RDV')(),
      actions: [
        appointmentAction('assignToApp', 'Assigner à Ovrek', Smartphone),
        appointmentAction('validate', 'Valider', CheckCircle),
        appointmentAction('unvalidate', 'Dévalider', XCircle),
        appointmentAction('createPaymentReceipt', 'Encaissement', Banknote, exactlyOne()),
        appointmentAction('invoiceAndArchive', 'Facturer et archiver', Archive),
        appointmentAction('duplicate', 'Dupliquer', Copy, exactlyOne()),
        a('searchSlot', 'Rechercher un créneau dans le planning', Search, { key: 'appointmentSheet:planning.searchSlot', disabled: one() }),
        // Unavailabilities are made for any technicians and dates: the selection only gives defaults.
        appointmentAction('createBulkUnavailabilities', 'Créer des indispos', CalendarX, noSelection),
        appointmentAction('routeOptimization', 'Optimisation (non disponible)', Route, { ...noSelection, disabled: always }),
        appointmentAction('createQuotation', 'Créer un devis', FileText, exactlyOne()),
      ],
    },
  ],
  [
    'movement',
    {
      icon: ArrowLeftRight,
      title: (r) => (localDate(r.Date) ? `Mvt ${localDate(r.Date)}` : fresh('movementSheet:banner.new', 'Nouveau mouvement')()),
      actions: [a('markReservationsPrepared', 'Marquer les réservations préparées', PackageCheck, { requiresSelection: false })],
    },
  ],
  [
    'planning',
    {
      icon: CalendarRange,
      title: (r) => localDate(r.StartDateSelection) || fresh('planningSheet:banner.new', 'Nouvelle planification')(),
      actions: [
        a('generatePeriodic', 'Générer les entretiens périodiques', Repeat, { requiresSelection: false }),
        a('generateCollectiveCampaign', 'Générer une campagne collective', Users, { requiresSelection: false }),
        a('generateCollectivePeriodic', 'Générer les entretiens collectifs', Building2, { requiresSelection: false }),
        sheetAction('planningSheet', 'postponeAppointments', 'postponeAppointments', 'Report des rendez-vous', CalendarClock, noSelection),
        sheetAction('planningSheet', 'cancel', 'cancel', 'Annuler la planification', Ban, exactlyOne()),
      ],
      allowSave: false,
      allowDelete: false,
    },
  ],
  ['siteClient', { icon: Contact, sheet: null, title: (r) => `Site-Client ${text(r.Id)}` }],
  ['site', { icon: MapPin, title: fieldOr('Name', fresh('siteSheet:title.newSite', 'Nouveau site')) }],
  [
    'collectiveContract',
    {
      icon: Building2,
      title: fieldOr('CollectiveContractNumber', fresh('collectiveContractSheet:title.new', 'Nouveau contrat collectif')),
      actions: [
        collectiveAction('addParcDevice', 'addParcDevice', 'Ajouter un appareil', PlusCircle),
        collectiveAction('duplicate', 'duplicate', 'Dupliquer', Copy, { disabled: one() }),
        collectiveAction('invoice', 'invoiceCollective', 'Facturer contrat collectif', Receipt, { disabled: one() }),
        collectiveAction('renew', 'renew', 'Renouveler', RefreshCw),
      ],
    },
  ],
  [
    'contract',
    {
      icon: FileSignature,
      title: fieldOr('ContractNumber', fresh('contractSheet:title.new', 'Nouveau contrat')),
      // Each acts on exactly one contract.
      actions: [
        a('bill', 'Facturer', Receipt, { key: 'contractSheet:actions.bill', disabled: one() }),
        a('cancel', 'Résilier', Ban, { key: 'contractSheet:actions.cancel', disabled: one() }),
        a('openInvoice', 'Ouvrir la facture', FileText, { key: 'contractSheet:actions.openInvoice', disabled: one() }),
      ],
    },
  ],
  ['contractType', { icon: FileCog, title: fieldOr('Label', fresh('contractTypeSheet:banner.new', 'Nouveau type de contrat')) }],
  ['device', { icon: Flame, title: (r) => text(r.SerialNumber) || `Appareil ${text(r.Id)}`, allowCreate: false, allowDelete: false }],
  ['salesperson', { icon: Briefcase, title: fieldOr('Name', fresh('salespersonSheet:banner.new', 'Nouveau commercial')) }],
  [
    'technician',
    {
      icon: Wrench,
      title: fieldOr('Name', fresh('technicianSheet:banner.new', 'Nouveau technicien')),
      actions: [
        sheetAction('technicianSheet', 'createUnavailabilities', 'createUnavailabilities', 'Créer des indispos', CalendarX),
        sheetAction('technicianSheet', 'sendAppParameters', 'sendAppParameters', 'Envoi des paramètres Ovrek', Send),
      ],
    },
  ],
  ['saleType', { icon: Tag, title: fieldOr('Label', fresh('saleTypeSheet:banner.new', 'Nouveau type de vente')) }],
  ['call', { icon: Phone, title: fieldOr('Object', fresh('callSheet:title.new', 'Nouvel appel')), actions: [sheetAction('callSheet', 'createAppointment', 'createAppointment', 'Créer un rendez-vous', CalendarPlus, exactlyOne())] }],
  ['interventionType', { icon: ListChecks, title: fieldOr('Label', fresh('interventionTypeSheet:banner.new', "Nouveau type d'intervention")) }],
  ['deviceType', { icon: Cpu, title: fieldOr('Label', fresh('deviceTypeSheet:title.new', "Nouveau type d'appareil")) }],
  ['deviceCategory', { icon: FolderTree, title: fieldOr('Label', fresh('deviceCategorySheet:banner.new', "Nouvelle catégorie d'appareil")) }],
  [
    'invoice',
    {
      icon: FileSpreadsheet,
      title: fieldOr('InvoiceNumber', fresh('invoiceSheet:banner.newInvoice', 'Nouvelle facture')),
      actions: [
        sheetAction('invoiceSheet', 'createCreditNote', 'createCreditNote', "Facture d'avoir", FileMinus, exactlyOne()),
        sheetAction('invoiceSheet', 'allocateCreditNote', 'allocateCreditNote', "Répartir l'avoir", ArrowRightLeft, exactlyOne()),
        sheetAction('invoiceSheet', 'sendByEmail', 'sendEmail', 'Envoyer par email', Mail),
        sheetAction('invoiceSheet', 'createPaymentReceipt', 'createPaymentReceipt', 'Créer un encaissement', Banknote, exactlyOne()),
        sheetAction('invoiceSheet', 'publishChorus', 'publishChorus', 'Dépôt des factures sur Chorus Pro', Upload),
        sheetAction('invoiceSheet', 'queryChorus', 'queryChorus', 'Interroger Chorus Pro', Download, noSelection),
      ],
    },
  ],
  ['deliveryNote', { icon: FileCheck, title: fieldOr('DeliveryNoteNumber', fresh('deliveryNoteSheet:banner.newDeliveryNote', 'Nouveau bon de livraison')), actions: [sheetAction('deliveryNoteSheet', 'invoice', 'invoice', 'Facturer', Receipt)] }],
  [
    'paymentReceipt',
    { icon: Banknote, title: fieldOr('Label', fresh('paymentReceiptSheet:banner.new', 'Nouvel encaissement')), actions: [sheetAction('paymentReceiptSheet', 'cancelReceipt', 'cancelReceipt', "Annuler l'encaissement", Ban, { disabled: true })] },
  ],
  [
    'purchase',
    {
      icon: ShoppingCart,
      title: (r) => text(getStoreByName('article')?.getById(text(r.ArticleId))?.Reference) || fresh('purchaseSheet:banner.new', 'Nouvel achat')(),
      actions: [
        sheetAction('purchaseSheet', 'requestPriceQuote', 'requestPriceQuote', 'Demande de prix', MessageSquare, noSelection),
        sheetAction('purchaseSheet', 'generateSupplierOrders', 'generateOrders', 'Générer les commandes', ClipboardList, noSelection),
        sheetAction('purchaseSheet', 'replenishStock', 'replenishStock', 'Réapprovisionner le stock', PackagePlus, noSelection),
      ],
    },
  ],
  [
    'supplierOrder',
    {
      icon: ClipboardList,
      title: fieldOr('SupplierOrderNumber', fresh('supplierOrderSheet:banner.new', 'Nouvelle commande')),
      actions: [
        sheetAction('supplierOrderSheet', 'openDocuments', 'openDocuments', 'Documents', FolderOpen, exactlyOne()),
        sheetAction('supplierOrderSheet', 'duplicate', 'duplicate', 'Dupliquer', Copy, exactlyOne()),
        sheetAction('supplierOrderSheet', 'receive', 'receive', 'Réception', PackageCheck),
      ],
    },
  ],
  ['supplierInvoice', { icon: FileInput, title: fieldOr('InvoiceNumber', fresh('supplierInvoiceSheet:banner.new', 'Nouvelle facture fournisseur')) }],
  ['agency', { icon: Home, title: fieldOr('Name', fresh('agencySheet:banner.new', 'Nouvelle agence')), actions: [sheetAction('agencySheet', 'duplicate', 'duplicate', 'Dupliquer', Copy, { ...exactlyOne(hasId), variant: '' })] }],
  ['company', { icon: Boxes, title: fieldOr('Name', fresh('companySheet:banner.new', 'Nouvelle société')) }],
];

function configOf(endpoint: string, entry: Entry): EntityListConfig {
  const build = entry.toolbar ?? (entry.actions ? actions(endpoint, entry.actions) : undefined);
  const config: EntityListConfig = {
    endpoint,
    icon: entry.icon,
    sheet: entry.sheet === null ? null : sheetScreen(entry.sheet ?? `${endpoint[0]!.toUpperCase()}${endpoint.slice(1)}Sheet`),
    getSheetTitle: entry.title,
    ...(entry.allowSave === false ? { allowSave: false } : {}),
    ...(entry.allowDelete === false ? { allowDelete: false } : {}),
    ...(entry.allowCreate === false ? { allowCreate: false } : {}),
  };
  if (build) Object.defineProperty(config, 'toolbarActions', { get: build, enumerable: true });
  return Object.freeze(config);
}

export const ENTITY_LIST_CONFIGS: Readonly<Record<string, EntityListConfig>> = Object.freeze(
  Object.fromEntries(entries.map(([endpoint, entry]) => [endpoint, configOf(endpoint, entry)])),
);
