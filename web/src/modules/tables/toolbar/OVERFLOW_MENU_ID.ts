/** The wrapper id of the strip's overflow drop-down. */
export const OVERFLOW_MENU_ID = '__overflow_menu__';
