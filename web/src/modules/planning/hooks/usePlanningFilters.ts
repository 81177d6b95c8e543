// The planning's filters: none at start, not kept when the page closes. Technicians and
// agencies become query conditions; technician groups and areas act in the page alone.
import { useCallback, useMemo, useRef, useState } from 'react';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterOption } from '../../tables/filters/FilterSpec';
import { PLANNING_FILTER_SPECS } from '../utils/PLANNING_FILTER_SPECS';
import * as coreOps from '../../../core/ops.generated';

const idsOf = (filters: readonly ActiveFilter[], key: string): string[] => {
  const out: string[] = [];
  for (const f of filters)
    if (f.spec.key === key && Array.isArray(f.value)) for (const v of f.value) if (v !== null && v !== undefined && v !== '') out.push(String(v));
  return [...new Set(out)];
};

export function usePlanningFilters() {
  const [activeFilters, setActiveFilters] = useState<ActiveFilter[]>([]);
  const technicianOptions = useRef<FilterOption[] | undefined>(undefined);

  const selectedTechnicianIds = useMemo(() => idsOf(activeFilters, 'technicianId'), [activeFilters]);
  const selectedTechnicianGroupIds = useMemo(() => idsOf(activeFilters, 'technicianGroupId'), [activeFilters]);
  const selectedGeographicalAreaIds = useMemo(() => idsOf(activeFilters, 'geographicalAreaId'), [activeFilters]);
  const selectedAgencyIds = useMemo(() => idsOf(activeFilters, 'agencyId'), [activeFilters]);

  const queryConditions = useMemo(() => {
    const out: unknown[] = [];
    const technician = coreOps.ruleIn('TechnicianId', selectedTechnicianIds);
    const agency = coreOps.ruleIn('AgencyId', selectedAgencyIds);
    if (technician) out.push(technician);
    if (agency) out.push(agency);
    return out;
  }, [selectedTechnicianIds, selectedAgencyIds]);

  const handleFilterChange = useCallback((filters: ActiveFilter[]) => {
    const technician = filters.find((f) => f.spec.key === 'technicianId');
    if (technician?.spec.options?.length) technicianOptions.current = technician.spec.options;
    setActiveFilters(filters);
  }, []);

  const setTechnicianFilters = useCallback((ids: string[], options?: FilterOption[]) => {
    if (options) technicianOptions.current = options;
    setActiveFilters((current) => {
      const rest = current.filter((f) => f.spec.key !== 'technicianId');
      if (ids.length === 0) return rest;
      const spec = { ...PLANNING_FILTER_SPECS[0]!, options: options ?? technicianOptions.current };
      return [...rest, { id: 'technician-filter', spec, operator: '=', value: ids } as ActiveFilter];
    });
  }, []);

  const clearFilters = useCallback(() => setActiveFilters([]), []);

  return {
    filterSpecs: PLANNING_FILTER_SPECS,
    activeFilters,
    queryConditions,
    handleFilterChange,
    clearFilters,
    setTechnicianFilters,
    selectedTechnicianIds,
    selectedTechnicianGroupIds,
    selectedGeographicalAreaIds,
    selectedAgencyIds,
  };
}
