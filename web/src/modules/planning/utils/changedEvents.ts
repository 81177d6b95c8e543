// A build of the range made again from the last one and the events of the appointments that
// changed since (planningAppointmentEvents): the core sends those appointments' events and the
// order of the appointments shown, not the hundreds of others' again.
import type { StoreMirror } from '../../../data/stores/StoreMirror';
import { type PlanningAppointmentEvents, type PlanningEventData, type PlanningEventsQuery, type PlanningResourcesAndEvents, planningCore } from './planningCore';

/**
 * The last build with the changed appointments' events in place of theirs, laid out in the new
 * order of the appointments shown: the full build's answer, its unchanged events the same objects.
 */
export function withChangedEvents(before: PlanningResourcesAndEvents, change: PlanningAppointmentEvents): PlanningResourcesAndEvents {
  const blocks = new Map<string, PlanningEventData[]>();
  for (const event of before.events) {
    const block = blocks.get(event.appointmentId);
    if (block) block.push(event);
    else blocks.set(event.appointmentId, [event]);
  }
  for (const [id, events] of Object.entries(change.events)) blocks.set(id, events);
  const events: PlanningEventData[] = [];
  for (const id of change.appointmentIds) {
    const block = blocks.get(id);
    if (block) for (const event of block) events.push(event);
  }
  return { resources: before.resources, events, appointmentIds: change.appointmentIds, appointmentEventCount: events.length };
}

/** A build of the range and what it read. */
export interface BuiltRange {
  query: string;
  /** The versions of the other stores the build reads. */
  others: string;
  related: number;
  built: PlanningResourcesAndEvents;
  /** The appointments' change mark as the build read them (StoreMirror.changeMark). */
  seen: number;
}

/**
 * The range built for the query: from the last build when only some appointments changed since
 * and nothing else it reads (the core then sends their events alone: for a day of 500, the
 * 1,500 events built, written out and read again took 15 to 25 ms at each drop), else whole.
 */
export function buildRange(appointments: { mirror: StoreMirror }, query: PlanningEventsQuery, others: string, related: number, last: BuiltRange | null): BuiltRange {
  const key = JSON.stringify(query);
  const seen = appointments.mirror.changeMark;
  if (last && last.query === key && last.others === others && last.related === related) {
    const changed = appointments.mirror.idsChangedSince(last.seen);
    if (changed?.length === 0) return { ...last, seen };
    // Many changed (a page of records loaded): the whole build costs about as much.
    if (changed && changed.length * 4 <= last.built.appointmentIds.length + 4)
      return { query: key, others, related, seen, built: withChangedEvents(last.built, planningCore.appointmentEvents(query, changed)) };
  }
  return { query: key, others, related, seen, built: planningCore.resourcesAndEvents(query) };
}
