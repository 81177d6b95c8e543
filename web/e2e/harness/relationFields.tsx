// Relation fields against the devserver, for end-to-end tests: a sheet of ten relation fields
// with chosen ids, thirty client fields, a multi-select of brands, an article field that logs
// what it writes, and an article sheet (its main section, its duplicate command) with the
// window's tabs. The test sets the
// bearer through `window.dataLayer`, then mounts one scenario through `window.relationFields`.
import i18next from 'i18next';
import { Copy } from 'lucide-react';
import { type ReactNode, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import '../../src/index.css';
import { loadCore } from '../../src/core/loadCore';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { sessionLink } from '../../src/data/transport/sessionLink';
import { EntitySheet } from '../../src/kit/entitySheet/EntitySheet';
import { useSheet } from '../../src/kit/entitySheet/useSheet';
import { FormProvider } from '../../src/kit/form/FormProvider';
import type { DropdownOption } from '../../src/kit/options/DropdownOption';
import { AddressCombobox } from '../../src/kit/search/AddressCombobox';
import { AgencyCombobox } from '../../src/kit/search/AgencyCombobox';
import { ArticleCombobox } from '../../src/kit/search/ArticleCombobox';
import { ClientCombobox } from '../../src/kit/search/ClientCombobox';
import { ContractCombobox } from '../../src/kit/search/ContractCombobox';
import { DeviceCombobox } from '../../src/kit/search/DeviceCombobox';
import { SiteClientCombobox } from '../../src/kit/search/SiteClientCombobox';
import { SmartCombobox } from '../../src/kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../src/kit/search/TechnicianCombobox';
import { initI18n } from '../../src/kit/texts/i18n';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import { ArticleMainSection } from '../../src/screens/articles/ArticleMainSection';
import { duplicateArticle } from '../../src/screens/articles/duplicateArticle';

type Value = unknown;
const writes: { field: string; value: Value }[] = [];

function Field({ name, initial, render }: { name: string; initial: Value; render: (value: Value, onChange: (v: Value) => void) => ReactNode }) {
  const [value, setValue] = useState<Value>(initial);
  const onChange = (next: Value) => {
    writes.push({ field: name, value: next });
    setValue(next);
  };
  return <div data-testid={name}>{render(value, onChange)}</div>;
}

/** The ten relation fields of a sheet, each with the id the test chose (or none). */
function Sheet({ ids, maxPreloadItems }: { ids: Record<string, string | null>; maxPreloadItems?: number }) {
  const v = (name: string) => ids[name] ?? null;
  return (
    <div className="grid grid-cols-2 gap-3 p-4" style={{ width: 800 }}>
      <Field name="client" initial={v('client')} render={(value, onChange) => <ClientCombobox value={value} onChange={onChange} maxPreloadItems={maxPreloadItems} />} />
      <Field name="siteClient" initial={v('siteClient')} render={(value, onChange) => <SiteClientCombobox value={value} onChange={onChange} maxPreloadItems={maxPreloadItems} />} />
      <Field name="device" initial={v('device')} render={(value, onChange) => <DeviceCombobox value={value} onChange={onChange} maxPreloadItems={maxPreloadItems} />} />
      <Field name="address" initial={v('address')} render={(value, onChange) => <AddressCombobox value={value} onChange={onChange} maxPreloadItems={maxPreloadItems} />} />
      <Field name="technician" initial={v('technician')} render={(value, onChange) => <TechnicianCombobox value={value} onChange={onChange} />} />
      <Field name="contract" initial={v('contract')} render={(value, onChange) => <ContractCombobox value={value} onChange={onChange} maxPreloadItems={maxPreloadItems} />} />
      <Field name="article" initial={v('article')} render={(value, onChange) => <ArticleCombobox value={value} onChange={onChange} maxPreloadItems={maxPreloadItems} />} />
      <Field name="agency" initial={v('agency')} render={(value, onChange) => <AgencyCombobox value={value} onChange={onChange} />} />
      <Field name="vat" initial={v('vat')} render={(value, onChange) => <SmartCombobox storeName="vat" value={value} onChange={onChange} />} />
      <Field name="paymentMethod" initial={v('paymentMethod')} render={(value, onChange) => <SmartCombobox storeName="paymentMethod" value={value} onChange={onChange} />} />
    </div>
  );
}

function Clients({ ids }: { ids: string[] }) {
  return (
    <div className="grid grid-cols-3 gap-2 p-4">
      {ids.map((id) => (
        <Field key={id} name={`client-${id}`} initial={id} render={(value, onChange) => <ClientCombobox value={value} onChange={onChange} />} />
      ))}
    </div>
  );
}

function Brands({ values }: { values: string[] }) {
  const [chosen, setChosen] = useState<DropdownOption['value'][]>(values);
  return (
    <div data-testid="brands" className="p-4" style={{ width: 400 }}>
      <SmartCombobox storeName="deviceBrand" multiSelect values={chosen} onValuesChange={setChosen} />
    </div>
  );
}

/** An article in the sheet frame with its main section and the duplicate command in its banner. */
function ArticleSheet({ id }: { id: string }) {
  const sheet = useSheet({ endpoint: 'article', id });
  return (
    <EntitySheet
      endpoint="article"
      entityId={id}
      entityType="article"
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
      customActions={[{ id: 'duplicate', icon: Copy, title: 'Dupliquer', onClick: () => void duplicateArticle(sheet.item) }]}
    >
      <FormProvider storeName="article" itemId={id}>
        <ArticleMainSection />
      </FormProvider>
    </EntitySheet>
  );
}

let root: Root | undefined;
function show(node: ReactNode) {
  root ??= createRoot(document.getElementById('root')!);
  root.render(node);
}

const relationFields = {
  writes,
  getStoreByName,
  duplicateArticle,
  tabs: () => useTabsStore.getState(),
  mountSheet(ids: Record<string, string | null>, maxPreloadItems?: number) {
    show(<Sheet ids={ids} maxPreloadItems={maxPreloadItems} />);
  },
  mountClients(ids: string[]) {
    show(<Clients ids={ids} />);
  },
  mountBrands(values: string[]) {
    show(<Brands values={values} />);
  },
  mountArticleSheet(id: string) {
    show(<ArticleSheet id={id} />);
  },
  unmount() {
    show(null);
  },
};

// Not declared on Window: the data-layer harness declares `dataLayer` with its own shape.
const globals = window as unknown as Record<string, unknown>;
globals.relationFields = relationFields;
globals.dataLayer = { sessionLink };
globals.dataLayerReady = Promise.all([loadCore(), initI18n(i18next, { lng: 'fr' })]).then(() => undefined);
