/** How a list setting applies: as the saved view says, always, or never. */
export const TRI_STATE_MODES = ['fromView', 'forceOn', 'forceOff'] as const;

export type TriStateMode = (typeof TRI_STATE_MODES)[number];
