import { useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { authApi } from '../api/authApi';
import type { Customer } from '../api/types';
import { useAuthStore } from '../state/useAuthStore';
import { SwitchIcon } from './icons';

const NO_CUSTOMER = '00000000-0000-0000-0000-000000000000';

/** The user-menu entry with which a superadmin or support user moves to another customer. */
export function CustomerSwitcher({ token }: { token: string }) {
  const { t } = useTranslation('sidebar');
  const currentCustomerId = useAuthStore((s) => s.user?.customerId ?? null);
  const [open, setOpen] = useState(false);
  const [loading, setLoading] = useState(false);
  const [switching, setSwitching] = useState(false);
  const [failed, setFailed] = useState(false);
  const [customers, setCustomers] = useState<Customer[]>([]);
  const [chosen, setChosen] = useState('');

  const show = async () => {
    setChosen(currentCustomerId && currentCustomerId !== NO_CUSTOMER ? currentCustomerId : '');
    setOpen(true);
    setFailed(false);
    setLoading(true);
    try {
      const all = await authApi.getAllCustomers(token);
      setCustomers(all.filter((c) => c.isActive === true));
    } catch (e) {
      console.error('Failed to load the customers:', e);
      setFailed(true);
    } finally {
      setLoading(false);
    }
  };

  const close = () => {
    if (!switching) setOpen(false);
  };

  const confirm = async () => {
    setSwitching(true);
    setFailed(false);
    try {
      await useAuthStore.getState().switchCustomer(chosen);
    } catch (e) {
      console.error('Failed to switch customer:', e);
      setFailed(true);
    } finally {
      setSwitching(false);
    }
  };

  const confirmDisabled = !chosen || chosen === currentCustomerId || switching;

  return (
    <>
      <li>
        <button type="button" onClick={() => void show()} data-testid="switch-customer">
          <SwitchIcon width={18} height={18} className="text-info" />
          {t('switchCustomer.button')}
        </button>
      </li>
      {/* Outside the menu, which closes (and hides its content) once the focus leaves it. */}
      {open && createPortal(
        <div className="fixed inset-0 z-[999] flex items-center justify-center" role="dialog" aria-modal="true" aria-labelledby="switch-customer-title">
          <div className="relative z-10 w-11/12 max-w-lg rounded-box bg-base-100 p-6 shadow-2xl" data-testid="switch-customer-dialog">
            <h3 id="switch-customer-title" className="font-bold text-lg mb-4">{t('switchCustomer.title')}</h3>
            {loading ? (
              <span className="loading loading-spinner loading-md" aria-hidden="true" />
            ) : (
              <>
                {failed && <div role="alert" className="alert alert-error mb-3">{t('switchCustomer.errorLoadingCustomers')}</div>}
                {customers.length > 0 && (
                  <select className="select select-bordered w-full" value={chosen} disabled={switching}
                    onChange={(e) => setChosen(e.target.value)} aria-label={t('switchCustomer.title')}>
                    <option value="" disabled>{t('switchCustomer.placeholder')}</option>
                    {customers.map((c) => (
                      <option key={c.id} value={c.id}>{c.name}</option>
                    ))}
                  </select>
                )}
              </>
            )}
            <div className="mt-6 flex justify-end gap-2">
              <button type="button" className="btn btn-ghost" onClick={close} disabled={switching}>{t('switchCustomer.cancel')}</button>
              <button type="button" className="btn btn-primary" onClick={() => void confirm()} disabled={confirmDisabled}>
                {switching ? (<><span className="loading loading-spinner loading-sm" aria-hidden="true" />{t('switchCustomer.switching')}</>) : t('switchCustomer.confirm')}
              </button>
            </div>
          </div>
          <div className="absolute inset-0 bg-black/40" onClick={close} />
        </div>,
        document.body,
      )}
    </>
  );
}
