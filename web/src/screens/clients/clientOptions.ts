// The coded values of the client's fields, as the sheet offers them.
import i18next from 'i18next';
import type { DropdownOption } from '../../kit/options/DropdownOption';

/** A person's civility: the value is its own label. */
export const CIVILITY_OPTIONS: readonly DropdownOption[] = Object.freeze(['Mr', 'Mme', 'Mr et Mme'].map((c) => ({ value: c, label: c })));

const coded = (name: string, count: number) => (): DropdownOption[] =>
  Array.from({ length: count }, (_, i) => ({ value: i, label: i18next.t(`clientSheet:options.${name}.${i}`) }));

/** The SEPA mandate's sequence (0 is a blank). */
export const umrSequenceOptions = coded('umrSequence', 5);
/** How contract amounts are invoiced ("Facturation"). */
export const showContractAmountOptions = coded('showContractAmount', 5);
/** How contracts are grouped on invoices ("Contrats"). */
export const groupContractOptions = coded('groupContract', 4);
