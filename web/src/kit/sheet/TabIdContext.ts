import { createContext } from 'react';

/** The id of the workspace tab whose content encloses a component; null outside the workspace. */
export const TabIdContext = createContext<string | null>(null);
