// The planning field catalogue, made once while the application runs and shared by every
// planning screen; a failure leaves it absent (the planning then shows no field and loads nothing).
import { useEffect, useState } from 'react';
import { planningCore, type PlanningField, type PlanningFieldCatalog } from '../utils/planningCore';

export interface LoadedPlanningFieldCatalog extends PlanningFieldCatalog {
  byKey: Map<string, PlanningField>;
}

let loaded: LoadedPlanningFieldCatalog | null = null;
let failed = false;

export function loadPlanningFieldCatalog(): LoadedPlanningFieldCatalog | null {
  if (loaded || failed) return loaded;
  try {
    const catalog = planningCore.fieldCatalog();
    loaded = { ...catalog, byKey: new Map(catalog.fields.map((f) => [f.key, f])) };
  } catch (error) {
    failed = true;
    console.error('Failed to load planning field catalog:', error);
  }
  return loaded;
}

export function usePlanningFieldCatalog(): LoadedPlanningFieldCatalog | null {
  const [catalog, setCatalog] = useState<LoadedPlanningFieldCatalog | null>(loaded);
  useEffect(() => {
    if (!catalog) setCatalog(loadPlanningFieldCatalog());
  }, [catalog]);
  return catalog;
}
