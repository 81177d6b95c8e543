/** The two panels of a dual-list editor. */
export const DualListSide = Object.freeze({ ACTIVE: 'active', AVAILABLE: 'available' } as const);
export type DualListSide = (typeof DualListSide)[keyof typeof DualListSide];
