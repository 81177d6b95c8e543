import { useContext } from 'react';
import type { FormBinding } from './FormBinding';
import { FormContext } from './FormContext';

/** The enclosing form binding, or null. */
export function useFormContext(): FormBinding | null {
  return useContext(FormContext);
}
