import { useAuthStore } from '../state/useAuthStore';
import { mayAdminister } from '../../../utils/userRole';

/**
 * True when the session's role may run the tools and change the company's settings (its
 * parameters, companies and agencies), which the business server keeps to administrators.
 */
export function useMayAdminister(): boolean {
  return useAuthStore((s) => mayAdminister(s.user?.role));
}
