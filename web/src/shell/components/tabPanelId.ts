/** The element id of a workspace tab's panel. */
export const tabPanelId = (tabId: string) => `workspace-panel-${tabId}`;
