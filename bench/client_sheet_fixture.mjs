// The client the client sheet's benchmarks open: `sites` sites (one link each), `devices`
// devices spread over them and `contracts` contracts on the links, written to the devserver
// at `api` with an administrator's bearer `token`. Ids take `tag` so that two clients coexist.

const id = (prefix, i) => `${prefix}-${String(i).padStart(5, '0')}`;
const falses = (...names) => Object.fromEntries(names.map((n) => [n, false]));

export async function makeBenchClient(api, token, clientId, tag, { sites: siteCount, devices: deviceCount, contracts: contractCount }) {
  const headers = { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' };
  async function post(entity, records) {
    for (let at = 0; at < records.length; at += 500) {
      const r = await fetch(`${api}${entity}`, { method: 'POST', headers, body: JSON.stringify(records.slice(at, at + 500)) });
      if (!r.ok) throw new Error(`POST ${entity}: ${r.status} ${await r.text()}`);
    }
  }
  const agency = (await (await fetch(`${api}agency/fetch`, { method: 'POST', headers, body: JSON.stringify({ PageSize: 1 }) })).json()).Data[0].Id;
  const person = `${clientId}-person`;
  await post('physicalEntity', [{ Id: person, LastName: 'Durand', FirstName: 'Alice' }]);
  const sites = Array.from({ length: siteCount }, (_, i) => ({ Id: id(`${tag}s`, i), Name: `Site ${i}` }));
  await post('site', sites);
  await post('client', [{ Id: clientId, Reference: `BENCH${tag.toUpperCase()}`, PhysicalEntityId: person, AgencyId: agency, SiteId: sites[0].Id,
    ...falses('InvoiceContractIfMaintenanceVisit', 'UnderContract', 'GroupByIntervention', 'GroupByResidence', 'GroupDeliveryNote', 'DisplayQuantifiedDeliveryNote', 'BlockInput', 'ToNotRemind', 'NoMail', 'IsProspect', 'NoDocumentInMail', 'UseChorusPortal', 'ChorusCommitmentRequired', 'ChorusServiceRequired', 'RequiresFollowUp', 'Extranet') }]);
  await post('siteClient', sites.map((s, i) => ({ Id: id(`${tag}l`, i), ClientId: clientId, SiteId: s.Id, EntryDate: '2025-01-01T00:00:00',
    ...falses('PieceMaintenance', 'LabourMaintenance', 'TravelMaintenance', 'PieceRepair', 'LabourRepair', 'TravelRepair', 'Notice', 'Quotation') })));
  const devices = Array.from({ length: deviceCount }, (_, i) => ({ Id: id(`${tag}d`, i), SiteId: sites[i % siteCount].Id, UnderActiveContract: false, Obsolete: false }));
  await post('device', devices);
  await post('siteDevice', devices.map((d, i) => ({ Id: id(`${tag}sd`, i), SiteId: d.SiteId, DeviceId: d.Id })));
  await post('contract', Array.from({ length: contractCount }, (_, i) => ({ Id: id(`${tag}c`, i), SiteClientId: id(`${tag}l`, i % siteCount), AgencyId: agency, Active: true,
    CreationDate: '2025-01-01T00:00:00', ...falses('MaintenanceDone', 'InvoicedMaintenance', 'PrintedProposal', 'InvoiceIfMaintenance', 'PrintedRenewal') })));
}
