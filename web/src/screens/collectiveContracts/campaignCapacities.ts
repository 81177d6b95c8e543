import { and, store } from './collectiveShared';


/** Loads the campaign's capacities once per campaign: they are not part of the contract's tree. */
export function loadCampaignCapacities(campaignId: string): Promise<unknown> {
  return store('timeSlotCapacity').getAll(500, 1, and([{ Rule: { CollectiveContractInterventionId: campaignId } }]));
}

/** Writes a capacity's number and saves that capacity alone at once. */
export async function setCapacityNumber(capacityId: string, value: number | null | undefined): Promise<void> {
  const capacities = store('timeSlotCapacity');
  capacities.updateItemLocally(capacityId, { NumberToSchedule: typeof value === 'number' ? value : 0 });
  try {
    await capacities.saveScoped([capacityId]);
  } catch {
    // Reported by the store; the number stays pending.
  }
}

