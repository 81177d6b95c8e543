/** The id of a record's sheet tab: the endpoint in lower case, a hyphen, the record id. */
export function sheetTabId(endpoint: string, id: string | number): string {
  return `${endpoint.toLowerCase()}-${id}`;
}
