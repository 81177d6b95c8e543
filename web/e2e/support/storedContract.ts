// A contract stored through the devserver as the workspace's signed-in user (its hook
// `act-as`), with the fields its validation asks for; the test gives what it is about.
import type { ScreensWorkspace } from './screensWorkspace';

export interface StoredContract {
  /** The contract number's first letters, the rest taken from its id. */
  prefix: string;
  siteClientId: string;
  agencyId: string;
  /** Fields of the test's own, over the defaults (a contract billed at each visit, due 1 June 2026). */
  fields?: Record<string, unknown>;
}

/** Stores the contract and answers its id. */
export async function storeContract(workspace: ScreensWorkspace, contract: StoredContract): Promise<string> {
  const id = crypto.randomUUID();
  await workspace.hook('act-as', {
    userId: workspace.userId,
    entity: 'contract',
    method: 'POST',
    body: [
      {
        Id: id, ContractNumber: `${contract.prefix}${id.slice(0, 6)}`, SiteClientId: contract.siteClientId, AgencyId: contract.agencyId, Active: true,
        CreationDate: '2025-01-01T00:00:00', Deadline: '2026-06-01T00:00:00', NextMaintenance: '2026-06-01T00:00:00',
        AmountWithoutTax: 120, Invoicing: 0, PaymentDay: 0, MaintenanceDone: false, InvoicedMaintenance: false,
        PrintedProposal: false, InvoiceIfMaintenance: false, PrintedRenewal: false,
        ...contract.fields,
      },
    ],
  });
  return id;
}
