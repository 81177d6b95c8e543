import type { ReactNode } from 'react';

export interface MenuButtonProps {
  label: string;
  icon: ReactNode;
  onClick(): void;
  active?: boolean;
  tone?: 'default' | 'error';
  testId?: string;
}

/** A full-width row of a menu: the label on the left, a 20 px icon on the right. */
export function MenuButton({ label, icon, onClick, active = false, tone = 'default', testId }: MenuButtonProps) {
  return (
    <button
      type="button"
      className={`flex w-full items-center justify-between rounded-btn px-3 py-2 text-sm hover:bg-base-200 ${active ? 'bg-base-200' : ''} ${tone === 'error' ? 'text-error' : ''}`}
      onClick={onClick}
      data-testid={testId}
    >
      <span>{label}</span>
      <span className="flex h-5 w-5 items-center justify-center">{icon}</span>
    </button>
  );
}
