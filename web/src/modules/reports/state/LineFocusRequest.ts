/** A request that a document's sheet focus one of its lines; the tick tells two requests apart. */
export interface LineFocusRequest {
  entityType: string;
  entityId: string;
  lineId: string;
  tick: number;
}
