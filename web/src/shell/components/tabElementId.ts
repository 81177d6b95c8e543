/** The element id of a workspace tab in the tab bar. */
export const tabElementId = (tabId: string) => `workspace-tab-${tabId}`;
