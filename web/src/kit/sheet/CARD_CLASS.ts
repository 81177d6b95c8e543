/** The classes of a bordered card (the sheet banner, screens' own blocks). */
export const CARD_CLASS = 'border border-base-300 rounded-lg px-4 py-3 shadow-sm';
