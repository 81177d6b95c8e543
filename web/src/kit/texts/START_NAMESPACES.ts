// The interface namespaces the page's first load draws with: the shell (title bar, tab bar,
// user menu, dialogs), the sign-in page and the board. Every other namespace belongs to a
// screen and is fetched with the first screen a tab shows (`loadScreenTexts`).
export const START_NAMESPACES: readonly string[] = ['auth', 'tabs', 'controls', 'sidebar', 'navigationBoard', 'dashboard'];
