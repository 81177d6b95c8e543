/** How far a field or action may be used: None hides it, ReadOnly disables it, Modify allows it. */
export const AccessLevel = { None: 0, ReadOnly: 1, Modify: 2 } as const;
export type AccessLevel = (typeof AccessLevel)[keyof typeof AccessLevel];
