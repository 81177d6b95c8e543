// The signed-in page of the sheets harness, with three pieces shown over devserver records until
// the sheets that hold them exist: the bank deposit's main section with "Envoyer par email",
// the intervention type's identity section, and the planning views; and the article sheet's
// supplier table read-only, as a sheet that cannot be edited shows it.
import type { FilterGroup } from '../../src/core/coreTypes';
import type { RawQuery } from '../../src/data/stores/EntityStore';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { useSheet } from '../../src/kit/entitySheet/useSheet';
import { FormProvider } from '../../src/kit/form/FormProvider';
import { usePlanningViewPresets } from '../../src/modules/planning/usePlanningViewPresets';
import { resolveSuggestionsProvider } from '../../src/modules/tables/editing/columnBehaviours';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import { registerTabScreen } from '../../src/modules/tabs/utils/tabScreens';
import { OtherSuppliersSection } from '../../src/screens/articles/ArticleTables';
import { BankDepositMainSection } from '../../src/screens/bankDeposits/BankDepositMainSection';
import { InterventionTypeIdentitySection } from '../../src/screens/interventionTypes/InterventionTypeIdentitySection';
import { sendInvoiceEmail } from '../../src/screens/invoices/sendInvoiceEmail';
import './screens';

function BankDepositPiece({ entityId }: { entityId: string }) {
  useSheet({ endpoint: 'bankDeposit', id: entityId });
  return (
    <div className="flex flex-col gap-4 p-4" data-piece="bankDeposit">
      <div className="w-[36rem]">
        <BankDepositMainSection bankDepositId={entityId} />
      </div>
      <div>
        <button type="button" className="btn btn-sm" data-piece-action="sendEmail" onClick={() => void sendInvoiceEmail()}>
          sendInvoiceEmail
        </button>
      </div>
    </div>
  );
}

function InterventionTypePiece({ entityId }: { entityId: string }) {
  useSheet({ endpoint: 'interventionType', id: entityId });
  return (
    <div className="w-[40rem] p-4" data-piece="interventionType">
      <FormProvider storeName="interventionType" itemId={entityId}>
        <InterventionTypeIdentitySection />
      </FormProvider>
    </div>
  );
}

let presets: ReturnType<typeof usePlanningViewPresets> | null = null;
function PlanningPresetsPiece() {
  presets = usePlanningViewPresets();
  return (
    <div className="p-4" data-piece="planningViews">
      <ul>
        {presets.views.map((v) => (
          <li key={v.id} data-view-id={v.id} data-in-force={v.id === presets!.viewInForceId ? 'true' : undefined}>
            {v.name}
          </li>
        ))}
      </ul>
      <pre data-view-in-force>{JSON.stringify(presets.viewContent.general)}</pre>
    </div>
  );
}

registerTabScreen('BankDepositSheet', BankDepositPiece);
registerTabScreen('InterventionTypeSheet', InterventionTypePiece);

function ReadOnlySuppliersPiece({ articleId }: { articleId: string }) {
  return (
    <div className="p-4" data-piece="readOnlySuppliers">
      <OtherSuppliersSection articleId={articleId} isReadOnly />
    </div>
  );
}

const PIECE_SCREENS: Record<string, typeof BankDepositPiece> = { bankDeposit: BankDepositPiece, interventionType: InterventionTypePiece };

const pieces = {
  /** Opens a piece over a record in a tab of its own (the bank deposit's real sheet now takes its sheet tab). */
  openPiece: (endpoint: string, id: string) =>
    useTabsStore.getState().openTab({ id: `piece-${endpoint}-${id}`, title: endpoint, component: PIECE_SCREENS[endpoint]!, props: { entityId: id }, closable: true }),
  /** What the depot table's location cell is offered for a text. */
  locationSuggestions: (text: string) => resolveSuggestionsProvider('articleDepotLocationSuggestions')!(text, {}),
  /** A record made in the page's store and left unsaved. */
  createLocally: (endpoint: string, values: Record<string, unknown>) => getStoreByName(endpoint)!.createItemLocally(values),
  /** Sets a company parameter in the page, in its record when the page has one, left unsaved. */
  setParameter: (name: string, value: string, type: string) => {
    const store = getStoreByName('parameter')!;
    const found = store.getItems().find((p) => p.Name === name);
    if (found) store.updateItemLocally(String(found.Id), { Value: value, Type: type });
    else store.createItemLocally({ Name: name, Value: value, Type: type });
  },
  openReadOnlySuppliers: (articleId: string) =>
    useTabsStore.getState().openTab({ id: 'readOnlySuppliers', title: 'readOnlySuppliers', component: ReadOnlySuppliersPiece, props: { articleId }, closable: true }),
  /** Empties the page's store of that entity, as before anything of it was loaded. */
  reset: (endpoint: string) => getStoreByName(endpoint)!.reset(),
  /** Loads into the page's store the server's records with that value in that field. */
  load: async (endpoint: string, field: string, value: string) =>
    (await getStoreByName(endpoint)!.getAll(50, 1, { Operator: 'AND', Conditions: [{ Rule: { [field]: value } }] } as FilterGroup)).itemIds,
  /** The server's records of an entity, first page. */
  fetch: async (endpoint: string, query: RawQuery = { pageSize: 50 }) => (await getStoreByName(endpoint)!.fetchRaw(query)).data,
  openPlanningViews: () => useTabsStore.getState().openTab({ id: 'planningViews', title: 'planningViews', component: PlanningPresetsPiece, closable: true }),
  planning: () => presets!,
};

declare global {
  interface Window {
    pieces: typeof pieces;
  }
}
window.pieces = pieces;
