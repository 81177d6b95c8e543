import { useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { formatDateFr } from '../../../kit/dates/formatDateFr';
import { parseDateInput } from '../../../kit/dates/parseDateInput';
import { useUserInfo } from '../hooks/useUserInfo';
import { UserCardPopup } from './UserCardPopup';
import { userDisplayName } from './userDisplayName';

export interface UserStampBadgeProps {
  label: string;
  userId: string | null | undefined;
  /** A plain date, year-month-day or day/month/year; anything else is left out. */
  date?: string | null;
}

/** Who did something and when: "<label> <name> le dd/mm/yyyy", the name opening the user's card. */
export function UserStampBadge({ label, userId, date }: UserStampBadgeProps) {
  const { t } = useTranslation('user');
  const id = typeof userId === 'string' && userId !== '' ? userId : null;
  const { user } = useUserInfo(id);
  const [open, setOpen] = useState(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const close = useCallback(() => setOpen(false), []);
  if (!id) return null;
  const day = typeof date === 'string' ? parseDateInput(date) : null;
  return (
    <span data-user-stamp={id}>
      {label}{' '}
      <button ref={buttonRef} type="button" className="link link-primary" data-user-stamp-name onClick={() => setOpen((o) => !o)}>
        {userDisplayName(user) || t('unknownUser')}
      </button>
      {day && ` ${t('on')} ${formatDateFr(day)}`}
      {open && <UserCardPopup userId={id} triggerRef={buttonRef} onClose={close} />}
    </span>
  );
}
