import { useState } from 'react';
import { formatNumberEntry } from '../../../kit/fields/formatNumberEntry';
import { intlLocaleOf } from '../../../kit/fields/intlLocaleOf';
import { readLocaleNumber } from '../../../kit/fields/readLocaleNumber';
import { useInterfaceLanguage, useInterfaceTranslation } from '../../../kit/hooks/useInterfaceTranslation';

interface Props {
  value: number | undefined;
  /** Called with each readable entry (no value when emptied); an unreadable one calls nothing. */
  onChange: (value: number | undefined) => void;
  ariaLabel?: string;
  placeholder?: string;
  className?: string;
}

/**
 * A number typed in the interface language's writing ("1 234,5" in French): an entry it
 * cannot read is marked "Nombre invalide" and leaves the value as it was.
 */
export function LocaleNumberText({ value, onChange, ariaLabel, placeholder, className = '' }: Props) {
  const { t } = useInterfaceTranslation('controls');
  const locale = intlLocaleOf(useInterfaceLanguage());
  const [text, setText] = useState(formatNumberEntry(value, undefined, locale));
  const [lastValue, setLastValue] = useState(value);
  if (value !== lastValue) {
    setLastValue(value);
    if (readLocaleNumber(text, locale) !== value) setText(formatNumberEntry(value, undefined, locale));
  }
  const unreadable = readLocaleNumber(text, locale) === null;
  return (
    <input
      type="text"
      inputMode="decimal"
      className={`${className} ${unreadable ? 'input-error' : ''}`}
      aria-label={ariaLabel}
      aria-invalid={unreadable || undefined}
      title={unreadable ? t('numberInput.invalid') : undefined}
      placeholder={placeholder}
      value={text}
      onChange={(event) => {
        setText(event.target.value);
        const next = readLocaleNumber(event.target.value, locale);
        if (next !== null) onChange(next);
      }}
    />
  );
}
