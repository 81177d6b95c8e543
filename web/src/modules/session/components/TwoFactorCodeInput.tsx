import { type ClipboardEvent, type FormEvent, type KeyboardEvent, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { TwoFactorErrorType } from '../../../utils/twoFactorError';

const LENGTH = 6;
const EMPTY = Array<string>(LENGTH).fill('');

export interface TwoFactorCodeInputProps {
  onSubmit(code: string): void;
  loading: boolean;
  error: string | null;
  errorType: TwoFactorErrorType | null;
  disabled?: boolean;
  autofocus?: boolean;
}

/** Six one-digit boxes; a full code is handed over as soon as the last digit arrives. */
export function TwoFactorCodeInput({ onSubmit, loading, error, errorType, disabled = false, autofocus = true }: TwoFactorCodeInputProps) {
  const { t } = useTranslation('auth');
  const [digits, setDigits] = useState<string[]>(EMPTY);
  const boxes = useRef<(HTMLInputElement | null)[]>([]);
  const focus = (i: number) => boxes.current[Math.max(0, Math.min(LENGTH - 1, i))]?.focus();

  useEffect(() => {
    if (autofocus) focus(0);
  }, [autofocus]);

  // A new error empties the boxes for the next try.
  useEffect(() => {
    if (!error) return;
    setDigits(EMPTY);
    focus(0);
  }, [error]);

  const submitIfFull = (next: string[]) => {
    if (next.every((d) => d !== '')) onSubmit(next.join(''));
  };

  const type = (i: number, value: string) => {
    const digit = value.slice(-1);
    if (!/^[0-9]$/.test(digit)) return;
    const next = digits.slice();
    next[i] = digit;
    setDigits(next);
    if (i < LENGTH - 1) focus(i + 1);
    else submitIfFull(next);
  };

  const keyDown = (i: number, e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Backspace') {
      e.preventDefault();
      if (digits[i]) {
        const next = digits.slice();
        next[i] = '';
        setDigits(next);
      } else focus(i - 1);
    } else if (e.key === 'ArrowLeft') {
      e.preventDefault();
      focus(i - 1);
    } else if (e.key === 'ArrowRight') {
      e.preventDefault();
      focus(i + 1);
    } else if (e.key.length === 1 && !/[0-9]/.test(e.key) && !e.ctrlKey && !e.metaKey) {
      e.preventDefault();
    }
  };

  const paste = (e: ClipboardEvent<HTMLInputElement>) => {
    e.preventDefault();
    const pasted = e.clipboardData.getData('text').replace(/\D/g, '');
    if (pasted.length !== LENGTH) return;
    const next = pasted.split('');
    setDigits(next);
    focus(LENGTH - 1);
    onSubmit(pasted);
  };

  const submit = (e: FormEvent) => {
    e.preventDefault();
    submitIfFull(digits);
  };

  return (
    <form onSubmit={submit} className="flex flex-col items-center gap-3">
      <div className="flex gap-2">
        {digits.map((d, i) => (
          <input
            key={i}
            ref={(el) => {
              boxes.current[i] = el;
            }}
            value={d}
            onChange={(e) => type(i, e.target.value)}
            onKeyDown={(e) => keyDown(i, e)}
            onPaste={paste}
            onFocus={(e) => e.target.select()}
            inputMode="numeric"
            autoComplete={i === 0 ? 'one-time-code' : 'off'}
            maxLength={2}
            disabled={disabled || loading}
            aria-label={t('twoFactor.digit', { n: i + 1 })}
            data-testid={`code-digit-${i}`}
            className="input input-bordered w-11 h-12 text-center text-xl font-mono px-0"
          />
        ))}
      </div>
      <div className="h-12 flex items-center justify-center w-full" aria-live="polite">
        {loading ? (
          <span className="loading loading-spinner loading-md" aria-hidden="true" />
        ) : error ? (
          <div role="alert" data-testid="two-factor-error"
            className={`alert py-2 ${errorType === 'expired_token' ? 'alert-warning' : 'alert-error'}`}>
            {error}
          </div>
        ) : null}
      </div>
    </form>
  );
}
