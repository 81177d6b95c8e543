/** The page's roles of a user. */
export type UserRole = 'superadmin' | 'admin' | 'service' | 'user' | 'support';

/** The roles the business server lets run the tools and change the company's settings. */
export function mayAdminister(role: UserRole | undefined | null): boolean {
  return role === 'superadmin' || role === 'admin';
}
