// The records the harness seeds the core's stores with.
export const HARNESS_FIXTURES: Record<string, Record<string, unknown>[]> = {
  client: [
    { Id: 'c1', Reference: 'CL-001', Email: '', MobilePhone: '', InvoiceCopyNumber: 1, ReceptionEmailType: 0, UmrDate: null, UseChorusPortal: false, ChorusCommitmentNumber: '', Balance: 120.5, Information: null },
    { Id: 'c2', Reference: 'CL-002', Email: '', Balance: 0 },
    { Id: 'c3', Reference: 'CL-003', Email: '', Balance: 10 },
    { Id: 'c4', Reference: 'CL-004', Email: '', Balance: 0 },
  ],
  legalEntity: [{ Id: 'le1', Name: 'Chauffage Dupont', ReducedVatDate: null }],
  appointment: [{ Id: 'a1', InputDatetime: null }],
  comment: [{ Id: 'cm1', Label: 'Modèle', RtfText: '<p>Bonjour</p>' }],
};
