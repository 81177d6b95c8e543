/**
 * The classes of a full-window modal layer. The element carrying them must be a direct child
 * of the page body: `BaseSheet` looks for such elements to ignore Ctrl+S under a modal.
 */
export const MODAL_LAYER_CLASS = 'fixed inset-0 z-50 flex items-center justify-center';
