import { Checkbox } from '../../kit/fields/Checkbox';
import { useFormField } from '../../kit/form/useFormField';
import * as coreOps from '../../modules/clientPanels/coreOps';

// The bits of an e-mail reception mask, in the order the pop-over lists them.
const BITS = [
  { bit: 1, key: 'misc' },
  { bit: 4, key: 'invoice' },
  { bit: 2, key: 'quotation' },
] as const;

export interface ReceptionOptionsProps {
  /** The mask field of the form's record. */
  field: string;
  t: (key: string) => string;
  /** Fields of the same record shown as boxes under an "Options" heading. */
  options?: readonly string[];
}

/**
 * The e-mail field's pop-over content: which mail goes to this address ("Divers", "Facture",
 * "Devis", one bit each of the mask; an empty mask counts as 0) and, for a client, its mail
 * options.
 */
export function ReceptionOptions({ field, t, options = [] }: ReceptionOptionsProps) {
  const mask = useFormField(field);
  const value = typeof mask.value === 'number' ? mask.value : 0;
  return (
    <div className="flex flex-col gap-1 border-t border-base-300 px-2 pt-2" data-reception-options>
      <div className="text-xs font-semibold opacity-70">{t('reception.recipient')}</div>
      {BITS.map(({ bit, key }) => (
        <Checkbox
          key={key}
          inputSize="xs"
          label={t(`reception.${key}`)}
          checked={(value & bit) !== 0}
          readOnly={mask.disabled}
          onChange={(on) => mask.onChange(coreOps.receptionMaskWith(mask.value ?? null, bit, on))}
        />
      ))}
      {options.length > 0 && (
        <>
          <div className="mt-1 text-xs font-semibold opacity-70">{t('reception.options')}</div>
          {options.map((f) => (
            <Checkbox key={f} field={f} inputSize="xs" />
          ))}
        </>
      )}
    </div>
  );
}
