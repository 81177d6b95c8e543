import { mapServerRole } from '../../../utils/mapServerRole';
import type { ServerUser, SessionUser } from '../api/types';

export function buildSessionUser(user: ServerUser, now: Date = new Date()): SessionUser {
  return {
    id: user.id,
    username: user.userName,
    email: user.email,
    role: mapServerRole(user.role),
    customerId: user.customerId,
    customerName: user.customerName,
    lastLogin: now.toISOString(),
  };
}
