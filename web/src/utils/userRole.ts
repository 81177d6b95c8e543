/** The page's roles of a user. */
export type UserRole = 'superadmin' | 'admin' | 'service' | 'user' | 'support';
