// Every piece of the screen kit over records of the core's stores, as the end-to-end tests
// drive them: two workspace tabs with a sheet each, a sheet locked for update, a hidden one,
// fields bound outside their own sheet, fields in error, dialogs and an option list.
import { useState } from 'react';
import { CheckboxTriState } from '../../kit/fields/CheckboxTriState';
import { Checkbox } from '../../kit/fields/Checkbox';
import { ColorPicker } from '../../kit/colors/ColorPicker';
import { DatePicker } from '../../kit/dates/DatePicker';
import { RangeFilterInput } from '../../kit/dates/RangeFilterInput';
import { notify } from '../../kit/dialogs/notify';
import { MailInput } from '../../kit/fields/MailInput';
import { NumberFilterInput } from '../../kit/fields/NumberFilterInput';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { flushPendingEdits } from '../../kit/form/flushPendingEdits';
import { FormProvider } from '../../kit/form/FormProvider';
import { SheetContextProvider } from '../../kit/form/SheetContextProvider';
import { useFlushPendingEdits } from '../../kit/form/useFlushPendingEdits';
import { DropdownList } from '../../kit/options/DropdownList';
import { PhoneInput } from '../../kit/phone/PhoneInput';
import { RichTextEditor } from '../../kit/richText/RichTextEditor';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { BaseSheet } from '../../kit/sheet/BaseSheet';
import { CARD_CLASS } from '../../kit/sheet/CARD_CLASS';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { setActiveTabIdReader } from '../../kit/sheet/activeTabIdReader';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TabIdProvider } from '../../kit/sheet/TabIdProvider';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { harnessLog } from './harnessLog';

let activeTab = 't1';
setActiveTabIdReader(() => activeTab);

function save(tab: string, id: string) {
  flushPendingEdits(tab);
  const record = getStoreByName('client')!.getById(id);
  harnessLog.saves.push({ tab, id, Reference: record?.Reference, Email: record?.Email });
}

function FlushCounter({ tab }: { tab: string }) {
  useFlushPendingEdits(tab, () => harnessLog.flushes.push(tab));
  return null;
}

function OptionListProbe() {
  const [open, setOpen] = useState(false);
  const [picked, setPicked] = useState<string>('');
  const [query, setQuery] = useState('');
  const options = ['Lyon', 'Marseille', 'Paris'].filter((c) => c.toLowerCase().includes(query.toLowerCase())).map((c) => ({ value: c, label: c }));
  return (
    <div data-testid="option-list">
      <button type="button" className="btn btn-xs" onClick={() => setOpen((o) => !o)}>
        Villes
      </button>
      <span data-testid="picked-city">{picked}</span>
      {open && (
        <div className="absolute z-40 w-64 rounded-box border bg-base-100 p-1 shadow">
          <DropdownList
            options={options}
            searchQuery={query}
            onSearchChange={setQuery}
            onSelect={(v) => {
              setPicked(String(v));
              setOpen(false);
            }}
            onRequestClose={() => setOpen(false)}
          />
        </div>
      )}
    </div>
  );
}

const EMAIL_TYPES = [
  { value: 0, label: 'Aucun' },
  { value: 1, label: 'Facture en PDF' },
  { value: 2, label: 'Lien de téléchargement' },
];
const DAYS = ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'].map((d) => ({ value: d, label: d }));

/** One field of each kind showing an error, as a rule or a check would give it. */
function ErrorProbes() {
  return (
    <FormSection title="Champs en erreur">
      <div data-testid="errors">
        <AutoFormGrid maxColumns={3}>
          <TextInput label="Nom" value="" onChange={() => undefined} error="Le nom est obligatoire" />
          <NumberInput label="Quantité" value={-2} onChange={() => undefined} error="La quantité doit être positive" />
          <MailInput label="Courriel" value="a@" onChange={() => undefined} error="Adresse e-mail invalide" />
          <DatePicker label="Échéance" value={null} onChange={() => undefined} error="L'échéance est obligatoire" />
          <SmartCombobox label="Mode d'envoi" options={EMAIL_TYPES} value={null} onChange={() => undefined} error="Choisissez un mode d'envoi" />
          <Checkbox label="Conditions acceptées" checked={false} onChange={() => undefined} error="Les conditions doivent être acceptées" />
        </AutoFormGrid>
      </div>
    </FormSection>
  );
}

function UnboundProbes() {
  const [time, setTime] = useState<string | null>('09:15');
  const [color, setColor] = useState<string | null>('#123456');
  const [tri, setTri] = useState<boolean | null>(null);
  const [range, setRange] = useState<[string | undefined, string | undefined]>([undefined, undefined]);
  const [filter, setFilter] = useState<string>('');
  const [days, setDays] = useState<(string | number)[]>(['Lundi']);
  return (
    <FormSection title="Champs libres">
      <AutoFormGrid maxColumns={3}>
        <div data-testid="time-probe">
          <TextInput type="time" label="Heure" value={time} onChange={setTime} />
          <span data-testid="time-value">{time ?? ''}</span>
        </div>
        <div data-testid="color-probe">
          <ColorPicker label="Couleur" value={color} onColorChange={(c) => { setColor(c); harnessLog.colors.push(c); }} />
          <span data-testid="color-value">{color ?? ''}</span>
        </div>
        <div data-testid="tri-probe">
          <CheckboxTriState label="Actif" value={tri} onChange={setTri} />
          <span data-testid="tri-value">{String(tri)}</span>
        </div>
        <div data-testid="range-probe">
          <RangeFilterInput minValue={range[0]} maxValue={range[1]} onChange={(a, b) => setRange([a, b])} />
          <span data-testid="range-value">{`${range[0] ?? ''}|${range[1] ?? ''}`}</span>
        </div>
        <div data-testid="days-probe">
          <SmartCombobox label="Jours d'intervention" multiSelect options={DAYS} values={days} onValuesChange={(v) => setDays(v as (string | number)[])} />
          <span data-testid="days-value">{days.join(',')}</span>
        </div>
        <div data-testid="number-filter-probe">
          <NumberFilterInput onChange={(v, op) => setFilter(`${op}${v ?? ''}`)} />
          <span data-testid="number-filter-value">{filter}</span>
        </div>
      </AutoFormGrid>
    </FormSection>
  );
}

function ClientFields() {
  return (
    <AutoFormGrid>
      <TextInput field="Reference" />
      <MailInput field="Email" actionButton />
      <NumberInput field="InvoiceCopyNumber" decimals={0} />
      <PhoneInput field="MobilePhone" />
      <TextInput field="ChorusCommitmentNumber" />
      <NumberInput field="Balance" suffix="€" />
      <DatePicker field="UmrDate" />
      <Checkbox field="UseChorusPortal" label="Portail Chorus" />
      <TextArea field="Information" span={2} />
      <SmartCombobox field="ReceptionEmailType" options={EMAIL_TYPES} />
    </AutoFormGrid>
  );
}

export function KitHarness() {
  const [tab, setTab] = useState('t1');
  activeTab = tab;
  return (
    <div className="flex h-screen flex-col">
      <div className="tabs tabs-box">
        <div role="tablist" className="contents">
          {['t1', 't2'].map((id) => (
            <button key={id} type="button" role="tab" aria-selected={tab === id} data-tab={id} className={`tab ${tab === id ? 'tab-active' : ''}`} onClick={() => setTab(id)}>
              {id === 't1' ? 'Client CL-001' : 'Client CL-002'}
            </button>
          ))}
        </div>
        <button type="button" className="btn btn-xs ml-4" data-testid="open-confirm" onClick={() => void notify.confirm('Supprimer la fiche ?\nCette action est définitive.').then((r) => harnessLog.confirms.push(r))}>
          Confirmer…
        </button>
      </div>
      <div className={`min-h-0 flex-1 ${tab === 't1' ? '' : 'hidden'}`} role="tabpanel" aria-label="Client CL-001" data-testid="tab-t1">
        <TabIdProvider tabId="t1">
          <FlushCounter tab="t1" />
          <BaseSheet banner={<div className={CARD_CLASS}>Client CL-001</div>} onSave={() => save('t1', 'c1')}>
            <SheetContextProvider endpoint="client" entityId="c1">
              <FormProvider storeName="client" itemId="c1">
                <FormSection title="Client" actions={[{ icon: '✓', title: 'Action', onClick: () => harnessLog.actions.push('section') }]}>
                  <div data-testid="client-c1">
                    <ClientFields />
                  </div>
                </FormSection>
              </FormProvider>
              <FormSection title="Intervention">
                <div data-testid="appointment-a1">
                  <FormProvider storeName="appointment" itemId="a1">
                    <DatePicker field="InputDatetime" withTime />
                  </FormProvider>
                </div>
              </FormSection>
              <FormSection title="Modèle de commentaire">
                <div data-testid="comment-cm1">
                  <FormProvider storeName="comment" itemId="cm1">
                    <RichTextEditor field="RtfText" />
                  </FormProvider>
                </div>
              </FormSection>
              <FormSection title="Personne morale (hors de sa fiche)">
                <div data-testid="legal-le1">
                  <FormProvider storeName="legalEntity" itemId="le1">
                    <DatePicker field="ReducedVatDate" />
                  </FormProvider>
                </div>
              </FormSection>
            </SheetContextProvider>
            <SheetContextProvider endpoint="client" entityId="c3" access={{ level: AccessLevel.ReadOnly, reasonKey: 'locks.common.suppressionEnAttente' }}>
              <FormProvider storeName="client" itemId="c3">
                <FormSection title="Fiche verrouillée">
                  <div data-testid="client-c3">
                    <SectionGrid columns={2}>
                      <TextInput field="Reference" />
                      <NumberInput field="Balance" />
                    </SectionGrid>
                  </div>
                </FormSection>
              </FormProvider>
            </SheetContextProvider>
            <SheetContextProvider endpoint="client" entityId="c4" access={{ level: AccessLevel.None }}>
              <FormProvider storeName="client" itemId="c4">
                <div data-testid="client-c4">
                  <TextInput field="Reference" />
                </div>
              </FormProvider>
            </SheetContextProvider>
            <UnboundProbes />
            <ErrorProbes />
            <OptionListProbe />
          </BaseSheet>
        </TabIdProvider>
      </div>
      <div className={`min-h-0 flex-1 ${tab === 't2' ? '' : 'hidden'}`} role="tabpanel" aria-label="Client CL-002" data-testid="tab-t2">
        <TabIdProvider tabId="t2">
          <BaseSheet banner={<div className={CARD_CLASS}>Client CL-002</div>} onSave={() => save('t2', 'c2')}>
            <SheetContextProvider endpoint="client" entityId="c2">
              <FormProvider storeName="client" itemId="c2">
                <div data-testid="client-c2">
                  <TextInput field="Reference" />
                </div>
              </FormProvider>
            </SheetContextProvider>
          </BaseSheet>
        </TabIdProvider>
      </div>
    </div>
  );
}
