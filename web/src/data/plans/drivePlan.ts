// Plays a plan of the core (a save, a relation load): the core hands out request
// descriptors under tickets, the page sends them and hands each answer back, which may hand
// out further requests, until the plan is done with its outcome. Requests handed out
// together are sent together; the stores are brought up to date after every step.
import type { PlanStep, RequestDescriptor } from '../../core/coreTypes';
import { withCoreChanges } from '../stores/applyCoreChanges';
import { performRequest } from '../transport/performRequest';
import * as coreOps from '../../core/ops.generated';

export type { PlanStep } from '../../core/coreTypes';

/** "GET client" for a query, "PATCH quotation" for a batch: how the console names a request. */
function labelOf(request: RequestDescriptor): string {
  const [entity = '', rest] = request.resource.split('/', 2);
  return rest === 'fetch' ? `GET ${entity}` : `${request.method} ${entity}`;
}

/** Begins a plan with a core operation (`begin` calls it) and plays it to its outcome. */
export async function drivePlan<Outcome>(begin: () => PlanStep<Outcome>): Promise<Outcome | undefined> {
  // Each step carries the clock and answers its own changes (withCoreChanges).
  const step = withCoreChanges(begin);
  let outcome: Outcome | undefined = step.done ? step.outcome : undefined;
  const plan = step.plan;
  const running = new Set<Promise<void>>();

  const launch = (request: RequestDescriptor & { ticket: number }) => {
    const label = labelOf(request);
    if (!label.startsWith('GET ')) console.log(`[API] ${label}`, Array.isArray(request.body) ? { count: request.body.length } : undefined);
    const run = performRequest(request, label).then((answer) => {
      const next = withCoreChanges(() => coreOps.answerPlan(plan, request.ticket, answer));
      // The plan's later steps end with the outcome its first step promised.
      if (next.done) outcome = next.outcome as Outcome;
      next.requests.forEach(launch);
    });
    const tracked = run.finally(() => running.delete(tracked));
    running.add(tracked);
  };

  step.requests.forEach(launch);
  try {
    while (running.size > 0) await Promise.race(running);
  } catch (error) {
    // A fault of the page or the core: the plan waits for nothing more.
    try {
      coreOps.dropPlan(plan);
    } catch {
      // Already finished or dropped.
    }
    throw error;
  }
  return outcome;
}
