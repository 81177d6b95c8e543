import { createContext } from 'react';
import type { FormBinding } from './FormBinding';

export const FormContext = createContext<FormBinding | null>(null);
