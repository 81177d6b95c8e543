// The column catalogues as the page sees them: the generated names and key types, and the
// catalogues the WebAssembly core answers, whose behaviour names the page must be able to
// register.
import { beforeAll, describe, expect, expectTypeOf, it } from 'vitest';
import { attachCore, callCore } from '../src/core/callCore';
import {
  BANNER_BUTTON_NAMES,
  CATALOGUE_NAMES,
  CELL_EDITOR_NAMES,
  CELL_TEMPLATE_NAMES,
  COLLECTIVE_CONTRACT_RELATIONAL_COLUMNS,
  CONTRACT_RELATIONAL_COLUMNS,
  EDITABLE_PREDICATE_NAMES,
  SUGGESTIONS_PROVIDER_NAMES,
  type CatalogueKey,
  type CatalogueName,
  type TableCatalog,
} from '../src/generated/catalogues';
import { loadNodeCore } from '../tools/nodeCore.ts';

type Chains = Record<string, { store: string; fk: string }[]>;
type Offered = { key: string; alias?: string; editable?: unknown; excluded: boolean };

describe('generated catalogue names and keys', () => {
  it('names the 110 catalogues once each', () => {
    expect(CATALOGUE_NAMES).toHaveLength(110);
    expect(new Set(CATALOGUE_NAMES).size).toBe(110);
    expect(CATALOGUE_NAMES).toContain('componentArticle');
    expect(CATALOGUE_NAMES).toContain('fluidManipulation');
  });

  it('exports the relational-column records with the keys of their catalogues', () => {
    expect(CONTRACT_RELATIONAL_COLUMNS).toEqual({
      ClientName: 'SiteClientDisplayName',
      ClientReference: 'SiteClientReference',
      Residence: 'siteClient.client.residence.Name',
      Zip: 'siteClient.site.address.Zip',
      City: 'siteClient.site.address.City',
      GeographicalArea: 'siteClient.site.address.GeographicalAreaId',
    });
    expect(COLLECTIVE_CONTRACT_RELATIONAL_COLUMNS).toEqual({
      ClientName: 'ClientDisplayName',
      ClientReference: 'client.Reference',
    });
    expectTypeOf(CONTRACT_RELATIONAL_COLUMNS.City).toMatchTypeOf<CatalogueKey<'contract'>>();
    expectTypeOf<'Reference'>().toMatchTypeOf<CatalogueKey<'article'>>();
  });
});

describe('catalogues answered by the WebAssembly core', () => {
  beforeAll(async () => {
    attachCore(await loadNodeCore());
  });

  const load = <N extends CatalogueName>(name: N) => callCore<TableCatalog<N>>('loadRawCatalog', name);

  it('answers every named catalogue, the client with its identifier 13th', () => {
    expect(callCore<string[]>('catalogueNames')).toEqual([...CATALOGUE_NAMES]);
    const client = load('client');
    expect(client.entity).toBe('Client');
    expect(client.columns).toHaveLength(80);
    expect(client.columns[12]).toMatchObject({ key: 'Id', excluded: true, editable: false });
    expect(() => load('foo' as CatalogueName)).toThrowError(
      "Catalogue introuvable pour l'entité: foo (attendu: foo.catalog)",
    );
  });

  it('names only behaviour the page registers', () => {
    const templates = new Set<string>(CELL_TEMPLATE_NAMES);
    const editors = new Set<string>(CELL_EDITOR_NAMES);
    const predicates = new Set<string>(EDITABLE_PREDICATE_NAMES);
    const providers = new Set<string>(SUGGESTIONS_PROVIDER_NAMES);
    const buttons = new Set<string>(BANNER_BUTTON_NAMES);
    let columns = 0;
    for (const name of CATALOGUE_NAMES) {
      for (const column of load(name).columns) {
        columns += 1;
        const where = `${name}.${column.key}`;
        if (column.cellTemplate) expect(templates.has(column.cellTemplate.name), where).toBe(true);
        if (column.cellEditor) expect(editors.has(column.cellEditor.name), where).toBe(true);
        if (typeof column.editable === 'object') expect(predicates.has(column.editable.predicate), where).toBe(true);
        if (column.suggestionsProvider) expect(providers.has(column.suggestionsProvider), where).toBe(true);
        for (const button of column.bannerButtons ?? []) expect(buttons.has(button), where).toBe(true);
      }
    }
    expect(columns).toBe(1538);
  });

  it('follows the appointment chains the planning calendar needs', () => {
    const chains = callCore<Chains>('buildRelationChains', 'appointment');
    expect(chains['siteClient.site.address.geographicalArea']?.map((s) => s.store)).toEqual([
      'siteClient',
      'site',
      'address',
      'geographicalArea',
    ]);
    expect(chains['payingClient']).toEqual([{ store: 'client', fk: 'PayingClientId' }]);
    expect(chains['siteClient.client.physicalEntity']).toBeDefined();
    expect(chains['siteClient.client.legalEntity']).toBeDefined();
  });

  it('offers related columns read-only, headed by the related entity', () => {
    const offer = callCore<Offered[]>('configuratorOffer', 'contract', 'fr');
    const reference = offer.find((c) => c.key === 'payingClient.Reference');
    expect(reference).toEqual(expect.objectContaining({ alias: 'Client - Référence', editable: false }));
    expect(offer.some((c) => c.excluded)).toBe(false);
    expect(offer.find((c) => c.key === 'payingClient.Information')).toBeUndefined();
  });
});
