import { Clock, Mail, Users } from 'lucide-react';
import { type RefObject, useEffect, useRef } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { FLOATING_POPUP_STYLE } from '../../../kit/hooks/FLOATING_POPUP_STYLE';
import { usePopupPosition } from '../../../kit/hooks/usePopupPosition';
import { formatDateTimeFr } from '../../../kit/dates/formatDateTimeFr';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { useOutsidePress } from '../../../kit/popup/useOutsidePress';
import { useUserStore } from '../state/useUserStore';
import { useUserInfo } from '../hooks/useUserInfo';
import { userDisplayName, userInitials } from './userDisplayName';

interface Props {
  userId: string;
  triggerRef: RefObject<HTMLElement | null>;
  onClose: () => void;
}

/**
 * The card of a user under its stamp: initials, presence, e-mail, last sign-in and group,
 * shown as text. A press outside it or Escape closes it.
 */
export function UserCardPopup({ userId, triggerRef, onClose }: Props) {
  const { t } = useTranslation('user');
  const labelOf = useFieldLabeler('user');
  const { user, isLoading } = useUserInfo(userId);
  const failed = useUserStore((s) => s.failedIds.has(userId));
  const placement = usePopupPosition({ isOpen: true, triggerRef, popupWidth: 300, popupHeight: 260 });
  const cardRef = useRef<HTMLDivElement>(null);
  useOutsidePress(true, [cardRef, triggerRef], onClose);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [onClose]);
  if (!placement) return null;
  const name = userDisplayName(user) || t('unknownUser');
  const online = user?.IsConnected === true;
  return createPortal(
    <div
      ref={cardRef}
      role="dialog"
      aria-label={name}
      data-user-card
      className="w-[300px] overflow-hidden rounded-lg border border-base-300 bg-base-100 shadow-xl"
      style={{ ...FLOATING_POPUP_STYLE, ...placement.style }}
    >
      <div className="h-10 bg-primary" />
      <div className="-mt-8 flex flex-col items-center gap-1 px-4 pb-4">
        <div className="relative">
          <div className="flex h-[68px] w-[68px] items-center justify-center rounded-full border-4 border-base-100 bg-secondary text-xl font-bold text-secondary-content">
            {user ? userInitials(userDisplayName(user)) : '?'}
          </div>
          <span
            className={`absolute bottom-1 right-1 h-3.5 w-3.5 rounded-full border-2 border-base-100 ${online ? 'bg-success' : 'bg-base-300'}`}
            title={online ? t('online') : t('offline')}
            data-presence={online ? 'online' : 'offline'}
          />
        </div>
        {!user && isLoading && <p className="text-sm">{t('loading')}</p>}
        {user && (
          <>
            <p className="font-semibold" data-user-name>{name}</p>
            <p className={`text-xs ${online ? 'text-success' : 'text-base-content/60'}`} data-user-presence>
              {online ? t('online') : t('offline')}
            </p>
            <dl className="mt-2 flex w-full flex-col gap-1 text-xs">
              {typeof user.Email === 'string' && user.Email !== '' && (
                <div className="flex items-center gap-2" data-user-row="Email">
                  <Mail className="h-3.5 w-3.5" aria-hidden="true" />
                  <dt className="text-base-content/60">{labelOf('Email')}</dt>
                  <dd className="truncate">{user.Email}</dd>
                </div>
              )}
              <div className="flex items-center gap-2" data-user-row="LastLoginAt">
                <Clock className="h-3.5 w-3.5" aria-hidden="true" />
                <dt className="text-base-content/60">{labelOf('LastLoginAt')}</dt>
                <dd>{formatDateTimeFr(user.LastLoginAt) || '—'}</dd>
              </div>
              {user.GroupId !== null && user.GroupId !== undefined && (
                <div className="flex items-center gap-2" data-user-row="GroupId">
                  <Users className="h-3.5 w-3.5" aria-hidden="true" />
                  <dt className="text-base-content/60">{labelOf('GroupId')}</dt>
                  <dd>{String(user.GroupId)}</dd>
                </div>
              )}
            </dl>
          </>
        )}
        {!user && failed && (
          <>
            <p className="font-semibold">{t('unknownUser')}</p>
            <p className="text-xs text-error">{t('notFound')}</p>
          </>
        )}
      </div>
    </div>,
    document.body,
  );
}
