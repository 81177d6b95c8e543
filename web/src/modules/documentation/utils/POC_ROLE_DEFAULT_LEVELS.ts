import { AccessLevel } from '../../../kit/form/AccessLevel';

/** The rights preview's level of a field for a role when the preview sets none for it. */
export const POC_ROLE_DEFAULT_LEVELS: Readonly<Record<string, AccessLevel>> = {
  technicien: AccessLevel.ReadOnly,
  commercial: AccessLevel.Modify,
  admin: AccessLevel.Modify,
};
