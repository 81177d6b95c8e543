import { Check } from 'lucide-react';

/** The check mark of a selected item. */
export function SelectionMark() {
  return (
    <span className="absolute right-1 top-1 flex h-4 w-4 items-center justify-center rounded-full bg-primary text-primary-content" data-testid="selected-mark">
      <Check size={12} strokeWidth={3} />
    </span>
  );
}
