export type MessageKind = 'error' | 'warning' | 'info' | 'success';
