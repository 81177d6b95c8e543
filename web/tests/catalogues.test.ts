// The column catalogues as the page sees them: the generated names and key types, and the
// catalogues the WebAssembly core answers, whose behaviour names the page must be able to
// register.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, expectTypeOf, it } from 'vitest';
import { attachCore } from '../src/core/callCore';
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
} from '../src/generated/catalogues';
import { loadNodeCore } from '../tools/nodeCore.ts';
import * as coreOps from '../src/core/ops.generated';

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

describe('the generator refuses a mistyped catalogue', () => {
  const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
  const dataDir = path.join(repo, 'core/data/catalogues');

  // Runs the generator over one catalogue of VAT rates; the output is thrown away.
  function generate(columns: unknown[], extra: Record<string, unknown> = {}) {
    const dir = mkdtempSync(path.join(tmpdir(), 'catalogues-'));
    try {
      for (const file of ['behaviours.json', 'catalogue.schema.json']) copyFileSync(path.join(dataDir, file), path.join(dir, file));
      writeFileSync(path.join(dir, 'vat.json'), JSON.stringify({ catalogues: [{ entity: 'Vat', columns, ...extra }] }));
      const run = spawnSync('node', [path.join(repo, 'core/tools/gen/catalogues.mjs'), '--data', dir, '--ts', path.join(dir, 'out')], {
        encoding: 'utf8',
      });
      return { status: run.status, message: run.stderr };
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }

  it('accepts a well-formed one', () => {
    expect(generate([{ key: 'Code', width: 100 }, { key: 'Vat1', kind: 'percent', width: 100 }]).status).toBe(0);
  });

  it.each([
    { why: 'a zero width', columns: [{ key: 'Code', width: 0 }], message: 'width: must be above 0' },
    { why: 'an unknown member', columns: [{ key: 'Code', wdth: 10 }], message: 'unknown member wdth' },
    { why: 'a key given twice', columns: [{ key: 'Code' }, { key: 'Code' }], message: 'key given twice' },
    { why: 'a misspelt field', columns: [{ key: 'Cod' }], message: 'neither a field of Vat nor a virtual column' },
    { why: 'a template outside the list', columns: [{ key: 'Code', cellTemplate: 'boldCellTemplate' }], message: 'is not one of the cellTemplates' },
    { why: 'a template argument that is no field', columns: [{ key: 'Code', cellTemplate: 'makeClientDisplayNameCellTemplate(ClientId)' }], message: 'ClientId is no field of the entity' },
    { why: 'a relation target that is no endpoint', columns: [{ key: 'Code', relation: { targetStore: 'vats' } }], message: 'relation target vats is no endpoint' },
    { why: 'an unknown kind', columns: [{ key: 'Code', kind: 'money' }], message: 'must be one of' },
  ])('refuses $why', ({ columns, message }) => {
    const run = generate(columns);
    expect(run.status).toBe(1);
    expect(run.message).toContain(message);
  });
});

describe('catalogues answered by the WebAssembly core', () => {
  beforeAll(async () => {
    attachCore(await loadNodeCore());
  });

  const load = <N extends CatalogueName>(name: N) => coreOps.loadRawCatalog(name);

  it('answers every named catalogue, the client with its identifier 13th', () => {
    expect(coreOps.catalogueNames()).toEqual([...CATALOGUE_NAMES]);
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
    expect(columns).toBe(1541);
  });

  it('follows the appointment chains the planning calendar needs', () => {
    const chains = coreOps.buildRelationChains('appointment');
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
    const offer = coreOps.configuratorOffer('contract', 'fr');
    const reference = offer.find((c) => c.key === 'payingClient.Reference');
    expect(reference).toEqual(expect.objectContaining({ alias: 'Client - Référence', editable: false }));
    expect(offer.some((c) => c.excluded)).toBe(false);
    expect(offer.find((c) => c.key === 'payingClient.Information')).toBeUndefined();
  });
});
