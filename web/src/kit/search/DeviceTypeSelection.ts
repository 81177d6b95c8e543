/** What the device type picker answers; each member null until chosen. */
export interface DeviceTypeSelection {
  deviceBrandId: string | null;
  deviceTypeId: string | null;
  deviceCategoryId: string | null;
  deviceEnergyId: string | null;
  residenceId: string | null;
}
