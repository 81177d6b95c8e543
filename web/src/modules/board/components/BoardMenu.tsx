import { type ReactNode, type RefObject, useEffect, useRef } from 'react';
import { useOutsidePress } from '../../../kit/popup/useOutsidePress';

/** A menu opened under its toolbar button; closed by a press outside it (or its button) or by Escape. */
export function BoardMenu({
  trigger,
  width,
  height,
  onClose,
  children,
  testId,
}: {
  trigger: RefObject<HTMLElement | null>;
  width: number;
  height: number;
  onClose: () => void;
  children: ReactNode;
  testId: string;
}) {
  const ref = useRef<HTMLDivElement>(null);
  useOutsidePress(true, [ref, trigger], onClose);
  useEffect(() => {
    const key = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  }, [onClose]);
  const r = trigger.current?.getBoundingClientRect();
  const left = r ? Math.min(Math.max(8, r.right - width), window.innerWidth - width - 8) : 8;
  return (
    <div
      ref={ref}
      className="fixed z-[60] overflow-y-auto rounded-xl border border-base-300 bg-base-100 p-2 shadow-xl"
      style={{ left, top: (r?.bottom ?? 0) + 4, width, maxHeight: height }}
      data-testid={testId}
    >
      {children}
    </div>
  );
}
