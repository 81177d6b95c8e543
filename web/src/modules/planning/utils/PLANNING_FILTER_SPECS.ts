// The planning's filters, every one a choice of several records.
import type { FilterSpec } from '../../tables/filters/FilterSpec';

export const PLANNING_FILTER_SPECS: readonly FilterSpec[] = [
  { key: 'technicianId', type: 'multiselect', fieldName: 'TechnicianId', entity: 'appointment', storeName: 'technician' },
  { key: 'technicianGroupId', type: 'multiselect', fieldName: 'TechnicianGroupId', entity: 'technician', storeName: 'technicianGroup' },
  { key: 'agencyId', type: 'multiselect', fieldName: 'AgencyId', entity: 'appointment', storeName: 'agency' },
  { key: 'geographicalAreaId', type: 'multiselect', fieldName: 'GeographicalAreaId', entity: 'address', storeName: 'geographicalArea' },
];
