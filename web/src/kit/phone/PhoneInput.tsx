import { getCountryCallingCode, type CountryCode } from 'libphonenumber-js';
import { ChevronDown, Phone, TriangleAlert } from 'lucide-react';
import { useMemo, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import type { FieldControlProps } from '../form/FieldControlProps';
import { FieldFrame } from '../fields/FieldFrame';
import { fieldControlAria } from '../fields/fieldControlAria';
import { frameProps } from '../fields/frameProps';
import { inputSizeClass } from '../fields/inputSizeClass';
import { useFieldPresentation } from '../fields/useFieldPresentation';
import { DropdownList } from '../options/DropdownList';
import { useOutsidePress } from '../popup/useOutsidePress';
import { keepKeysInField } from '../sheet/keepKeysInField';
import { FLOATING_POPUP_STYLE } from '../hooks/FLOATING_POPUP_STYLE';
import { usePopupPosition } from '../hooks/usePopupPosition';
import { PHONE_COUNTRIES } from './PHONE_COUNTRIES';
import { PHONE_COUNTRY_FLAGS } from './PHONE_COUNTRY_FLAGS';
import { countryOf } from './countryOf';
import { isValidPhone } from './isValidPhone';
import { toE164 } from './toE164';
import { toNational } from './toNational';
import { useCompanyPhoneCountry } from './useCompanyPhoneCountry';

export interface PhoneInputProps extends FieldControlProps<string> {
  defaultCountry?: CountryCode;
  /** The call button (no action yet). */
  actionButton?: boolean;
}

const LANGUAGE_COUNTRY: Record<string, CountryCode> = { fr: 'FR', en: 'GB', es: 'ES' };
const BUTTON: Record<string, string> = {
  xs: 'h-[1.5rem] text-[10px]',
  sm: 'h-[2rem] text-xs',
  md: 'h-[2.5rem] text-sm',
  lg: 'h-[3rem] text-base',
};
const stop = (event: { stopPropagation: () => void }) => event.stopPropagation();
const names = new Map<string, Intl.DisplayNames | null>();

function countryName(code: string, language: string): string {
  if (!names.has(language)) {
    try {
      names.set(language, new Intl.DisplayNames([language], { type: 'region' }));
    } catch {
      names.set(language, null);
    }
  }
  return names.get(language)?.of(code) ?? code;
}

/**
 * The phone field with its country picker: a readable entry is stored in E.164 form and
 * shown in national form, its own country becoming current ("+32 …" switches to Belgium);
 * an unreadable entry is stored as typed, with a warning mark. An emptied field writes an
 * empty text. A stored national number ("06 60 73 00 00") is read in the company's country
 * (its agency's address), whatever the interface language; the language's country is
 * offered only when the company has none.
 */
export function PhoneInput(props: PhoneInputProps) {
  const { field, value, onChange, placeholder, inputSize = 'sm', className = 'w-full', span, defaultCountry, actionButton = false } = props;
  const { t, i18n } = useTranslation('controls');
  const language = (i18n.language ?? 'fr').slice(0, 2);
  const view = useFieldPresentation(props);
  const { state } = view;
  const raw = state.connected ? state.value : value;
  const stored = raw === null || raw === undefined ? '' : String(raw);
  const companyCountry = useCompanyPhoneCountry();
  // The country the number itself or the user chose; until then the company's, else the language's.
  const [chosen, setCountry] = useState<CountryCode | null>(null);
  const country: CountryCode = chosen ?? defaultCountry ?? companyCountry ?? LANGUAGE_COUNTRY[language] ?? 'FR';
  const [buffer, setBuffer] = useState(() => shownOf(stored).text);
  const [lastStored, setLastStored] = useState<string | null>(null);
  if (stored !== lastStored) {
    setLastStored(stored);
    const shown = shownOf(stored);
    if (shown.country) setCountry(shown.country);
    setBuffer(shown.text);
  }
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const group = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const position = usePopupPosition({ isOpen: open, triggerRef: group, popupWidth: 260, popupHeight: 300 });
  useOutsidePress(open, [group, list], () => {
    setOpen(false);
    setSearch('');
  });

  const write = (next: string) => {
    if (next === stored) return;
    if (state.connected) state.onChange(next);
    else onChange?.(next);
  };
  const commit = (text: string, within: CountryCode) => {
    const trimmed = text.trim();
    if (trimmed === '') {
      setBuffer('');
      if (stored !== '') write('');
      return;
    }
    const e164 = toE164(trimmed, within);
    if (e164) {
      const own = countryOf(e164) ?? within;
      setCountry(own);
      setBuffer(toNational(e164, own));
      write(e164);
    } else {
      write(trimmed);
    }
  };
  const chooseCountry = (code: CountryCode) => {
    setCountry(code);
    setOpen(false);
    setSearch('');
    if (buffer.trim() !== '') {
      const e164 = toE164(buffer, code);
      if (e164 && e164 !== stored) {
        setBuffer(toNational(e164, code));
        write(e164);
      }
    }
    input.current?.focus();
  };

  const options = useMemo(() => {
    const query = search.trim().toLowerCase();
    return PHONE_COUNTRIES.map((code) => {
      const name = countryName(code, language);
      const calling = `+${getCountryCallingCode(code)}`;
      return { code, name, calling };
    })
      .filter(({ code, name, calling }) => !query || name.toLowerCase().includes(query) || calling.includes(query) || code.toLowerCase().includes(query))
      .map(({ code, name, calling }) => ({
        value: code,
        label: `${name} (${calling})`,
        icon: <img src={PHONE_COUNTRY_FLAGS[code]} alt="" className="h-4 w-4 rounded-full" />,
      }));
  }, [search, language]);

  if (view.hidden) return null;
  const typed = buffer.trim();
  const checkText = typed ? (toE164(typed, country) ?? typed) : '';
  const warn = !view.error && checkText !== '' && !isValidPhone(checkText, country);
  const callable = stored !== '' && isValidPhone(stored, country);
  return (
    <FieldFrame {...frameProps(view, field, span, className)}>
      <div ref={group} className="@container join w-full" onClick={stop} onKeyDown={keepKeysInField}>
        <button
          type="button"
          className={`join-item field-box flex items-center gap-1 border border-base-300 bg-base-200 px-2 ${BUTTON[inputSize] ?? BUTTON.sm}`}
          disabled={view.readOnly}
          aria-label={`${t('phone.country')} : +${getCountryCallingCode(country)}`}
          title={`${t('phone.country')} : +${getCountryCallingCode(country)}`}
          data-phone-country={country}
          onClick={() => setOpen((o) => !o)}
        >
          <img src={PHONE_COUNTRY_FLAGS[country]} alt={country} className="h-4 w-4 rounded-full" />
          {/* A narrow field keeps its room for the number: the flag alone says the country. */}
          <span className="@max-[14rem]:hidden">+{getCountryCallingCode(country)}</span>
          {!view.readOnly && <ChevronDown className="h-3 w-3 opacity-60" aria-hidden="true" />}
        </button>
        {/* The input is the joined item, not its wrapper: a joined item draws a border of its own, which has no colour and so takes the text's. */}
        <div className="relative min-w-0 flex-1">
          <input
            ref={input}
            type="tel"
            {...fieldControlAria(view.ids, view)}
            className={`input join-item ${inputSizeClass(inputSize)} w-full ${warn ? 'pr-7' : ''}`}
            value={buffer}
            placeholder={placeholder}
            readOnly={view.readOnly}
            onChange={(event) => setBuffer(event.target.value)}
            onBlur={() => commit(buffer, country)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') event.currentTarget.blur();
            }}
          />
          {warn && <TriangleAlert className="absolute right-2 top-1/2 h-4 w-4 -translate-y-1/2 text-warning" data-phone-warning="" aria-hidden="true" />}
        </div>
        {actionButton && (
          <button
            type="button"
            className={`btn join-item ${inputSize === 'xs' ? 'btn-xs' : inputSize === 'md' ? '' : inputSize === 'lg' ? 'btn-lg' : 'btn-sm'}`}
            disabled={!callable}
            title={callable ? t('phone.call') : t('phone.invalid')}
            aria-label={t('phone.call')}
          >
            <Phone className="h-4 w-4" aria-hidden="true" />
          </button>
        )}
      </div>
      {open &&
        position &&
        createPortal(
          <div ref={list} className="rounded-box border border-base-300 bg-base-100 p-1 shadow-lg" style={{ ...position.style, ...FLOATING_POPUP_STYLE, minWidth: 220, maxWidth: 300, width: 260 }}>
            <DropdownList
              options={options}
              searchQuery={search}
              onSearchChange={setSearch}
              searchPlaceholder={t('phone.search')}
              emptyMessage={t('phone.noCountry')}
              selectedValue={country}
              onSelect={(code) => chooseCountry(code as CountryCode)}
              onRequestClose={() => {
                setOpen(false);
                setSearch('');
              }}
            />
          </div>,
          document.body,
        )}
    </FieldFrame>
  );
}

/** What the input shows for a stored number: its national form in its own country when readable. */
function shownOf(stored: string): { text: string; country: CountryCode | null } {
  if (stored === '') return { text: '', country: null };
  const own = countryOf(stored);
  if (!own) return { text: stored, country: null };
  return { text: toNational(stored, own), country: own };
}
