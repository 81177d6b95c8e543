import type { UserRole } from './userRole';

const ROLES: Readonly<Record<string, UserRole>> = {
  SuperAdmin: 'superadmin',
  Admin: 'admin',
  Service: 'service',
  User: 'user',
  Support: 'support',
};

/** The page's role of a server role; server values are compared exactly, anything else is "user". */
export function mapServerRole(serverRole: unknown): UserRole {
  return typeof serverRole === 'string' && Object.hasOwn(ROLES, serverRole) ? ROLES[serverRole]! : 'user';
}
