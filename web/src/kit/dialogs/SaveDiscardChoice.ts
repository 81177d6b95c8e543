export type SaveDiscardChoice = 'save' | 'discard' | 'cancel';
