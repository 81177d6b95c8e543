import { keepKeysInField } from '../sheet/keepKeysInField';
import { useInterfaceTranslation } from '../hooks/useInterfaceTranslation';
import { DatePicker } from './DatePicker';

interface Props {
  minValue?: string;
  maxValue?: string;
  /** An emptied bound is passed as no value. */
  onChange: (min: string | undefined, max: string | undefined) => void;
  inputSize?: 'xs' | 'sm' | 'md' | 'lg';
  className?: string;
  popupPosition?: 'left' | 'right';
  /** What is filtered: names the two fields for assistive technology. */
  label?: string;
}

const stop = (event: { stopPropagation: () => void }) => event.stopPropagation();

/** The date range of the list filters: two date fields, each bounding the other's calendar. Keys and clicks stay inside it, but the save shortcut. */
export function RangeFilterInput({ minValue, maxValue, onChange, inputSize = 'xs', className = '', popupPosition = 'right', label }: Props) {
  const { t } = useInterfaceTranslation('controls');
  const name = (bound: string) => (label ? `${label} : ${bound}` : bound);
  return (
    <div className={`flex items-center gap-1 ${className}`} onClick={stop} onKeyDown={keepKeysInField} onMouseDown={stop}>
      <DatePicker
        className="w-[128px]"
        inputSize={inputSize}
        value={minValue ?? ''}
        ariaLabel={name(t('range.from'))}
        maxDate={maxValue || undefined}
        popupPosition={popupPosition}
        onDateChange={(d) => onChange(d || undefined, maxValue || undefined)}
      />
      <span>-</span>
      <DatePicker
        className="w-[128px]"
        inputSize={inputSize}
        value={maxValue ?? ''}
        ariaLabel={name(t('range.to'))}
        minDate={minValue || undefined}
        popupPosition={popupPosition}
        onDateChange={(d) => onChange(minValue || undefined, d || undefined)}
      />
    </div>
  );
}
