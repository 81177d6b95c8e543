// The modules a user opens from the home board, by tab id: the entity lists (endpoint + "s")
// then the fixed pages, "planning" first; each with its title key in the "navigationBoard"
// namespace and the text colour its icon takes in the tab bar and the favourites.
import { ENTITY_TAB_TARGETS } from './entityTabTargets';
import { TAB_ID_PATTERN } from './TAB_ID_PATTERN';

const FIXED_PAGE_TITLE_KEYS: readonly [string, string][] = [
  ['planning', 'navigation.planning'],
  ['controlTypes', 'navigation.controlTypes'],
  ['parameters', 'navigation.parameters'],
  ['tools', 'navigation.tools'],
  ['theme-builder', 'navigation.themeBuilder'],
  ['template-customizer', 'navigation.templateCustomizer'],
  ['patch-notes', 'navigation.patchNotes'],
  ['documentation', 'navigation.documentation'],
  ['logs', 'navigation.logs'],
  ['relation-graph', 'navigation.relationGraph'],
  ['ucl-viewer', 'navigation.uclViewer'],
  ['rights-poc', 'navigation.rightsPoc'],
  ['messaging-poc', 'navigation.messagingPoc'],
];

/** Tab id to title key, in registry order (planning first, then every other module in place). */
export const MODULE_TITLE_KEYS: ReadonlyMap<string, string> = new Map([
  FIXED_PAGE_TITLE_KEYS[0]!,
  ...ENTITY_TAB_TARGETS.map((t): [string, string] => [`${t.endpoint}s`, `navigation.${t.endpoint}s`]),
  ...FIXED_PAGE_TITLE_KEYS.slice(1),
]);

const TEXT_COLORS: Readonly<Record<string, string>> = {
  clients: 'text-blue-500', siteClients: 'text-sky-500', sites: 'text-cyan-500', devices: 'text-teal-500',
  deviceTypes: 'text-indigo-600', deviceCategorys: 'text-violet-400', contracts: 'text-indigo-500',
  contractTypes: 'text-indigo-400', collectiveContracts: 'text-blue-400', residences: 'text-sky-600',
  guarantees: 'text-blue-600', installers: 'text-cyan-600', anomalys: 'text-red-400', anomalyModels: 'text-rose-400',
  planning: 'text-emerald-500', plannings: 'text-emerald-400', appointments: 'text-green-500', calls: 'text-lime-500',
  technicians: 'text-yellow-500', interventionTypes: 'text-amber-700', controlTypes: 'text-green-800',
  timeSlots: 'text-lime-700', geographicalAreas: 'text-green-700', measurementDevices: 'text-emerald-600',
  detectors: 'text-lime-600', wasteReceivers: 'text-teal-600', measurementTypes: 'text-yellow-700',
  comments: 'text-teal-700', typicalEmailContents: 'text-violet-700', technicianUnavailabilitys: 'text-yellow-400',
  workDays: 'text-green-600', constructionSites: 'text-amber-600', quotations: 'text-amber-500',
  deliveryNotes: 'text-orange-600', invoices: 'text-orange-500', paymentReceipts: 'text-red-500',
  salespersons: 'text-rose-500', saleTypes: 'text-emerald-700', tariffs: 'text-red-700', banks: 'text-yellow-600',
  bankDeposits: 'text-amber-800', accountingEntrys: 'text-warning', articles: 'text-purple-500', bottles: 'text-violet-600',
  movements: 'text-fuchsia-500', purchases: 'text-pink-500', supplierOrders: 'text-indigo-700',
  supplierInvoices: 'text-pink-600', articleSuppliers: 'text-rose-700', vehicles: 'text-orange-700',
  agencys: 'text-stone-600', companys: 'text-slate-700', parameters: 'text-slate-500', tools: 'text-zinc-600',
  'theme-builder': 'text-fuchsia-700', 'template-customizer': 'text-zinc-400', 'patch-notes': 'text-sky-700',
  documentation: 'text-blue-700', logs: 'text-stone-500', 'relation-graph': 'text-purple-700',
  'ucl-viewer': 'text-gray-600', 'rights-poc': 'text-rose-800', 'messaging-poc': 'text-cyan-700',
};

const LIST_ID_BY_LOWER_ENDPOINT = new Map(ENTITY_TAB_TARGETS.map((t) => [t.endpoint.toLowerCase(), `${t.endpoint}s`]));

/** The text class of a tab's module; a sheet takes the colour of its entity's list. */
export function getModuleTextColor(tabId: string): string | undefined {
  if (Object.hasOwn(TEXT_COLORS, tabId)) return TEXT_COLORS[tabId];
  const sheet = TAB_ID_PATTERN.exec(tabId);
  const list = sheet ? LIST_ID_BY_LOWER_ENDPOINT.get(sheet[1]!.toLowerCase()) : undefined;
  return list ? TEXT_COLORS[list] : undefined;
}
