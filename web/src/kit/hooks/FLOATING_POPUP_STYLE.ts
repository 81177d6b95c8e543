import type { CSSProperties } from 'react';

/** A popup portalled to the body floats over sheets and tables, fixed where its placement says. */
export const FLOATING_POPUP_STYLE: CSSProperties = Object.freeze({ position: 'fixed', zIndex: 60 });
