// The authentication service's answers as the page reads them (camelCase JSON).
import type { UserRole } from '../../../utils/userRole';

export interface ServerUser {
  id: string;
  userName: string;
  email: string;
  role: string;
  customerId: string;
  customerName: string;
}

export interface LoginAnswer {
  user?: ServerUser;
  token?: string;
  expires?: string;
  trustedDeviceToken?: string;
  requiresTwoFactorSetup?: boolean;
  twoFactorSetupToken?: string;
  requiresTwoFactor?: boolean;
  twoFactorToken?: string;
}

export interface TwoFactorSetupAnswer {
  qrCodeBase64: string;
  sharedKey: string;
  twoFactorToken: string;
}

export interface Customer {
  id: string;
  name: string;
  isActive: boolean;
}

export interface CustomerSwitchAnswer {
  user?: ServerUser;
  token?: string;
  expires?: string;
}

/** The signed-in user as the page keeps it. */
export interface SessionUser {
  id: string;
  username: string;
  email: string;
  role: UserRole;
  customerId: string;
  customerName: string;
  /** When this sign-in happened, on the page's clock (an ISO text once stored). */
  lastLogin: string;
}
