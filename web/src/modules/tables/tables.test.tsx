// The page's wrappers of the table configuration service, filter content and cell keys, held
// to the core's answers; and cells that read related records from the stores' caches.
import { renderToStaticMarkup } from 'react-dom/server';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { attachCore } from '../../core/callCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { loadNodeCore } from '../../../tools/nodeCore.ts';
import { CellResolver } from './cells/CellResolver';
import { ClientNameCell } from './cells/ClientNameCell';
import { makeSiteClientReferenceCellTemplate } from './cells/makeSiteClientReferenceCellTemplate';
import { resolveCellTemplate } from './cells/cellTemplateRegistry';
import { columnFactories } from './columns/columnFactories';
import { columnWidthPixels } from './columns/columnWidthPixels';
import { relationWriteAccepted } from './columns/relationWriteAccepted';
import { tableConfigService } from './config/tableConfigService';
import { DATE_FILTER_OPERATORS } from './filters/DATE_FILTER_OPERATORS';
import { DEFAULT_PRESET_ID } from './filters/DEFAULT_PRESET_ID';
import { FILTER_OPERATORS } from './filters/FILTER_OPERATORS';
import { FILTER_TYPES } from './filters/FILTER_TYPES';
import type { FilterSpec } from './filters/FilterSpec';
import { LOCAL_MODIFIED_ROWS_FILTER } from './filters/LOCAL_MODIFIED_ROWS_FILTER';
import { filterContent } from './filters/filterContent';
import { makeCellKey } from './utils/makeCellKey';
import { parseCellKey } from './utils/parseCellKey';
import * as coreOps from '../../core/ops.generated';

beforeAll(async () => {
  await initKitTexts();
  attachCore(await loadNodeCore());
});

const CLIENT = '0190a1b2-0000-7000-8000-0000000000c1';
const LEGAL = '0190a1b2-0000-7000-8000-0000000000e1';
const LINK = '0190a1b2-0000-7000-8000-0000000000b1';

beforeEach(() => {
  for (const name of ['client', 'legalEntity', 'physicalEntity', 'siteClient', 'invoicePayingClient']) getStoreByName(name)!.reset();
});

describe('the filter constants', () => {
  it('are the core\'s', () => {
    const core = coreOps.filterConstants();
    expect(core.FILTER_TYPES).toEqual(FILTER_TYPES);
    expect(core.FILTER_OPERATORS).toEqual(FILTER_OPERATORS);
    expect(core.DATE_FILTER_OPERATORS).toEqual(DATE_FILTER_OPERATORS);
    expect(core.LOCAL_MODIFIED_ROWS_FILTER).toEqual(LOCAL_MODIFIED_ROWS_FILTER);
    expect(core.DEFAULT_PRESET_ID).toBe(DEFAULT_PRESET_ID);
  });
});

describe('filter content', () => {
  const suggestions = async () => ['a'];
  const specs: FilterSpec[] = [
    { key: 'name', type: 'text', fieldName: 'Name', getSuggestions: suggestions },
    { key: 'types', type: 'multiselect', fieldName: 'TypeId', storeName: 'anomalyType' },
    { key: 'date', type: 'date', fieldName: 'Date', defaultOperator: 'Period' },
  ];

  it('restores the page\'s own specs, suggestions included, with fresh ids each time', () => {
    const text = '{"v":2,"filters":[{"key":"name","value":"Dup"},{"key":"types","value":"t1"},{"key":"date"}]}';
    const first = filterContent.restore(text, specs);
    const second = filterContent.restore(text, specs);
    expect(first.map((f) => [f.spec, f.value])).toEqual([
      [specs[0], 'Dup'],
      [specs[1], ['t1']],
    ]);
    expect(first[0]!.spec.getSuggestions).toBe(suggestions);
    expect(first[0]!.id.startsWith('name_')).toBe(true);
    expect(first[0]!.id).not.toBe(second[0]!.id);
    expect(filterContent.storedSpecs(text, specs)).toEqual(specs);
  });

  it.each([
    ['a version 1 object', '{"v":1,"filters":[{"key":"name"}]}', []],
    ['a legacy array', '[{"key":"name","value":"x"}]', [{ key: 'name', value: 'x' }]],
    ['a JSON null value', '{"v":2,"filters":[{"key":"name","value":null}]}', [{ key: 'name', value: null }]],
    ['no content', null, []],
  ])('reads %s', (_name, text, entries) => {
    expect(filterContent.parse(text)).toEqual(entries);
  });

  it('writes items back as version 2, the default content in key order', () => {
    const items = filterContent.itemsFromContent('[{"key":"date","minValue":"2024-01-01"}]', specs, 'anomaly');
    expect(items).toMatchObject([{ key: 'date', label: 'Date', defaultOperator: 'Period', defaultMinValue: '2024-01-01' }]);
    expect(filterContent.serializeItems(items)).toBe('{"v":2,"filters":[{"key":"date","operator":"Period","minValue":"2024-01-01"}]}');
    expect(filterContent.buildDefault(['a', 'b'], [{ key: 'c', value: 3 }, { key: 'b', value: 2 }])).toBe(
      '{"v":2,"filters":[{"key":"a"},{"key":"b","value":2},{"key":"c","value":3}]}',
    );
  });

  it('labels operators and specs in French', () => {
    expect(filterContent.operatorLabel('>=')).toBe('supérieur ou égal à');
    expect(filterContent.specLabel({ key: 'c', type: 'text', fieldName: 'siteClient.site.address.City' })).toBe('Ville');
    expect(filterContent.specLabel({ key: 'k', type: 'text', fieldName: '' })).toBe('k');
  });
});

describe('the table configuration service', () => {
  it('ends the purchase columns with the depot, the agency and the agency\'s name, read only', () => {
    const columns = tableConfigService.loadConfig('purchase').columns;
    expect(columns.slice(-3).map((c) => c.key)).toEqual(['DepotId', 'AgencyId', 'agency.Name']);
    expect(columns.at(-1)!.editable).toBe(false);
    expect(tableConfigService.getColumnHeaderLabel('purchase', 'agency.Name')).toBe('Agence - Nom');
  });

  it('joins the catalogue, the default view and the chains, once', () => {
    const config = tableConfigService.loadConfig('quotation');
    expect(config.relationChains.payingClient).toEqual([{ store: 'client', fk: 'PayingClientId' }]);
    expect(config.defaultView.columns.length).toBeGreaterThan(0);
    expect(tableConfigService.loadConfig('quotation')).toBe(config);
  });

  it('fails for an entity without catalogue, and never for a filter configuration', () => {
    expect(() => tableConfigService.loadConfig('nothingHere')).toThrow(
      "Catalogue introuvable pour l'entité: nothingHere (attendu: nothingHere.catalog)",
    );
    expect(tableConfigService.loadFilterConfig('address')).toBeNull();
    expect(tableConfigService.loadFilterConfig('collectiveContract')?.defaultFilterValues).toEqual([
      { key: 'predefined', value: 'active' },
    ]);
  });

  it('heads pseudo-group columns by their bare field', () => {
    expect(tableConfigService.getColumnHeaderLabel('SiteClient', '_sc.RoleClient')).toBe('RoleClient');
    expect(tableConfigService.getColumnHeaderLabel('Appointment', 'siteClient.client.Reference')).toBe('Client - Référence');
  });
});

describe('cell keys', () => {
  it.each(['r1::Name', '::Name', 'r1::a::b', 'r1', 'r1::'])('%s is read as the core reads it', (key) => {
    expect(parseCellKey(key)).toEqual(coreOps.parseCellKey(key));
  });
  it('joins a row and a column key', () => {
    expect(makeCellKey('r1', 'site.City')).toBe('r1::site.City');
  });
});

describe('columns', () => {
  it('lay their options over the factory defaults, 128 pixels wide without a width', () => {
    expect(columnFactories.numberCol('Quantity', { align: 'right' })).toMatchObject({ type: 'number', align: 'right' });
    expect(columnFactories.boolCol('Done', { type: 'text', excluded: true })).toMatchObject({ type: 'text', excluded: true, align: 'center' });
    expect(columnFactories.datetimeCol('At').width).toBe(150);
    expect(columnWidthPixels(undefined, undefined)).toBe(128);
    expect(columnWidthPixels('60px', 200)).toBe(60);
  });

  it('refuse a related record of another parent', () => {
    const rule = { parentField: 'BrandId', targetField: 'BrandId' };
    expect(relationWriteAccepted(rule, { BrandId: 'b1' }, 't2', { BrandId: 'b2' })).toBe(false);
    expect(relationWriteAccepted(rule, { BrandId: 'b1' }, 't1', { BrandId: 'b1' })).toBe(true);
    expect(relationWriteAccepted(rule, { BrandId: 'b1' }, 't9', null)).toBe(true);
    expect(relationWriteAccepted(undefined, { BrandId: 'b1' }, 't2', { BrandId: 'b2' })).toBe(true);
  });
});

describe('cells over the stores', () => {
  function cache() {
    getStoreByName('legalEntity')!.addItemsToCache([{ Id: LEGAL, Name: 'SARL Dupont' }]);
    getStoreByName('client')!.addItemsToCache([{ Id: CLIENT, Reference: 'C001', LegalEntityId: LEGAL, PhysicalEntityId: null }]);
    getStoreByName('siteClient')!.addItemsToCache([{ Id: LINK, ClientId: CLIENT }]);
  }

  it('follow a relation chain through the cached records only', () => {
    cache();
    const resolver = new CellResolver(tableConfigService.loadConfig('appointment'));
    const column = { key: 'siteClient.client.Reference', type: 'text' };
    expect(resolver.resolveValue({ SiteClientId: LINK }, column)).toBe('C001');
    expect(resolver.resolveValue({ SiteClientId: '' }, column)).toBeUndefined();
    expect(resolver.resolveValue({ SiteClientId: 'not-cached' }, column)).toBeUndefined();
    expect(resolver.resolveValue({ SiteClientId: LINK }, { key: 'nowhere.Field' })).toBeUndefined();
  });

  it('name a client and a link\'s client from the cache', () => {
    cache();
    expect(renderToStaticMarkup(<ClientNameCell clientId={CLIENT} />)).toBe('SARL Dupont');
    expect(renderToStaticMarkup(<>{makeSiteClientReferenceCellTemplate('SiteClientId')(null, { SiteClientId: LINK })}</>)).toBe('C001');
    expect(renderToStaticMarkup(<ClientNameCell clientId={null} />)).toBe('—');
    expect(renderToStaticMarkup(<ClientNameCell clientId="0190a1b2-0000-7000-8000-00000000dead" />)).toContain('skeleton');
  });

  it('registers every template a catalogue names, arguments included', () => {
    expect(resolveCellTemplate({ name: 'hideOnCommentLine', argument: 'currencyCellTemplate' })).toBe(
      resolveCellTemplate({ name: 'hideOnCommentLine', argument: 'currencyCellTemplate' }),
    );
    const names = coreOps.catalogueBehaviourNames().cellTemplates;
    const missing = names
      .filter((n) => !resolveCellTemplate({ name: n.name, argument: n.argument === 'field' ? 'SiteClientId' : undefined }))
      .map((n) => n.name);
    expect(missing).toEqual([]);
  });

  it('show the payers of an appointment line from its paying-client links, deleted links left out', () => {
    cache();
    const links = getStoreByName('invoicePayingClient')!;
    links.reset();
    links.addItemsToCache([
      { Id: 'l1', AppointmentLineId: 'line-1', PayingClientId: CLIENT },
      { Id: 'l2', AppointmentLineId: 'line-1', PayingClientId: '0190a1b2-0000-7000-8000-0000000000c2' },
      { Id: 'l3', AppointmentLineId: 'line-2', PayingClientId: CLIENT },
    ]);
    links.markForDeletion('l2');
    const payers = resolveCellTemplate({ name: 'payersCellTemplate' })!;
    expect(renderToStaticMarkup(<>{payers(undefined, { Id: 'line-1' })}</>)).toBe(
      '<div class="flex flex-col leading-tight"><span class="truncate">SARL Dupont</span></div>',
    );
    expect(renderToStaticMarkup(<>{payers(undefined, { Id: 'line-9' })}</>)).toBe('<span class="text-base-content/70">—</span>');
    links.reset();
  });
});
