import { type PointerEvent, type Ref, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { FieldFrame } from '../fields/FieldFrame';
import { fieldControlAria } from '../fields/fieldControlAria';
import { useFieldIds } from '../fields/FieldIds';
import { inputSizeClass } from '../fields/inputSizeClass';
import { useEscapeToClose } from '../popup/useEscapeToClose';
import { useOutsidePress } from '../popup/useOutsidePress';
import { keepKeysInField } from '../sheet/keepKeysInField';
import { FLOATING_POPUP_STYLE } from '../hooks/FLOATING_POPUP_STYLE';
import { usePopupPosition } from '../hooks/usePopupPosition';
import type { Hsv } from './Hsv';
import { hexToHsv } from './hexToHsv';
import { hsvToHex } from './hsvToHex';
import { readColor } from './readColor';

export interface ColorPickerProps {
  /** A colour text or null. */
  value?: string | null;
  /** Receives "#rrggbb" or null. */
  onColorChange?: (color: string | null) => void;
  inputSize?: 'xs' | 'sm' | 'md' | 'lg';
  className?: string;
  readOnly?: boolean;
  label?: string;
  allowClear?: boolean;
  isModified?: boolean;
  error?: string;
  span?: number;
  inputRef?: Ref<HTMLInputElement>;
}

const stop = (event: { stopPropagation: () => void }) => event.stopPropagation();
const clamp01 = (n: number) => Math.min(1, Math.max(0, n));

/**
 * The colour field: a "#rrggbb" text with a swatch that opens a saturation/value square and
 * a hue bar. Enter writes the typed colour (again when unchanged); leaving writes it only
 * when it changed; an unreadable text goes back to the current colour.
 */
export function ColorPicker({
  value,
  onColorChange,
  inputSize = 'sm',
  className = '',
  readOnly = false,
  label,
  allowClear = true,
  isModified = false,
  error,
  span,
  inputRef,
}: ColorPickerProps) {
  const { t } = useTranslation('controls');
  const ids = useFieldIds();
  const stored = readColor(value ?? null);
  const [current, setCurrent] = useState<string | null>(stored);
  const [hsv, setHsv] = useState<Hsv>(() => hexToHsv(stored) ?? { h: 0, s: 0, v: 100 });
  const [text, setText] = useState(stored ? stored.toUpperCase() : '');
  const [open, setOpen] = useState(false);
  const dragging = useRef(false);
  const [lastValue, setLastValue] = useState(stored);
  if (stored !== lastValue) {
    setLastValue(stored);
    setCurrent(stored);
    setText(stored ? stored.toUpperCase() : '');
    if (!dragging.current && stored) setHsv(hexToHsv(stored)!);
  }

  const frame = useRef<HTMLDivElement>(null);
  const popup = useRef<HTMLDivElement>(null);
  const position = usePopupPosition({ isOpen: open, triggerRef: frame, popupWidth: 232, popupHeight: 248 });
  useOutsidePress(open, [frame, popup], () => setOpen(false));
  useEscapeToClose(open, () => setOpen(false));

  const write = (color: string | null) => onColorChange?.(color);
  const makeCurrent = (color: string) => {
    setCurrent(color);
    setText(color.toUpperCase());
    setHsv(hexToHsv(color)!);
  };
  const commitText = (forced: boolean) => {
    const read = readColor(text);
    if (read) {
      const changed = read !== current;
      makeCurrent(read);
      if (forced || changed) write(read);
    } else if (text.trim() === '' && allowClear) {
      const had = current !== null;
      setCurrent(null);
      setText('');
      if (forced || had) write(null);
    } else {
      setText(current ? current.toUpperCase() : '');
    }
  };

  const shown = dragging.current ? hsvToHex(hsv) : current;
  const drag = (kind: 'square' | 'hue') => ({
    onPointerDown: (event: PointerEvent<HTMLDivElement>) => {
      event.currentTarget.setPointerCapture(event.pointerId);
      dragging.current = true;
      move(kind, event);
    },
    onPointerMove: (event: PointerEvent<HTMLDivElement>) => {
      if (dragging.current) move(kind, event);
    },
    onPointerUp: () => end(),
    onPointerCancel: () => end(),
  });
  const move = (kind: 'square' | 'hue', event: PointerEvent<HTMLDivElement>) => {
    const r = event.currentTarget.getBoundingClientRect();
    const x = clamp01((event.clientX - r.left) / (r.width || 1));
    const y = clamp01((event.clientY - r.top) / (r.height || 1));
    setHsv((prev) => (kind === 'square' ? { h: prev.h, s: x * 100, v: (1 - y) * 100 } : { ...prev, h: x * 360 }));
  };
  const end = () => {
    if (!dragging.current) return;
    dragging.current = false;
    const color = hsvToHex(hsv);
    makeCurrent(color);
    write(color);
  };

  return (
    <FieldFrame label={label} error={error} isModified={isModified} span={span} className={className} ids={ids}>
      <div ref={frame} className="relative">
        <button
          type="button"
          className="absolute left-1.5 top-1/2 z-[1] h-5 w-5 -translate-y-1/2 rounded border border-base-300"
          style={shown ? { background: shown } : { background: 'linear-gradient(to top right, #fff 45%, #ef4444 45%, #ef4444 55%, #fff 55%)' }}
          title={t('colorPicker.open')}
          aria-label={t('colorPicker.open')}
          disabled={readOnly}
          onClick={() => setOpen((o) => !o)}
        />
        <input
          ref={inputRef}
          type="text"
          {...fieldControlAria(ids, { label, error, readOnly })}
          className={`input ${inputSizeClass(inputSize)} w-full pl-8 font-mono uppercase`}
          value={text}
          placeholder="#rrggbb"
          maxLength={7}
          spellCheck={false}
          readOnly={readOnly}
          onChange={(event) => setText(event.target.value)}
          onBlur={() => commitText(false)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              commitText(true);
            } else if (event.key === 'Escape') {
              if (open) setOpen(false);
              else setText(current ? current.toUpperCase() : '');
            }
          }}
        />
      </div>
      {open &&
        position &&
        createPortal(
          <div
            ref={popup}
            className="rounded-box border border-base-300 bg-base-100 p-2 shadow-lg"
            style={{ ...position.style, ...FLOATING_POPUP_STYLE, width: 232 }}
            onKeyDown={(event) => {
              keepKeysInField(event);
              if (event.key === 'Escape') setOpen(false);
            }}
            onMouseDown={stop}
            onClick={stop}
          >
            <div
              className="relative h-[9rem] w-full cursor-crosshair touch-none rounded"
              style={{
                background: `linear-gradient(to top, #000, transparent), linear-gradient(to right, #fff, transparent), ${hsvToHex({ h: hsv.h, s: 100, v: 100 })}`,
              }}
              data-color-square=""
              {...drag('square')}
            >
              <span
                className="pointer-events-none absolute h-3 w-3 -translate-x-1/2 -translate-y-1/2 rounded-full border-2 border-white shadow"
                style={{ left: `${hsv.s}%`, top: `${100 - hsv.v}%` }}
              />
            </div>
            <div
              className="relative mt-2 h-3 w-full cursor-pointer touch-none rounded"
              style={{ background: 'linear-gradient(to right, #f00, #ff0, #0f0, #0ff, #00f, #f0f, #f00)' }}
              data-color-hue=""
              {...drag('hue')}
            >
              <span
                className="pointer-events-none absolute top-1/2 h-4 w-2 -translate-x-1/2 -translate-y-1/2 rounded border-2 border-white shadow"
                style={{ left: `${(hsv.h / 360) * 100}%` }}
              />
            </div>
            <div className="mt-2 flex justify-between gap-2">
              {allowClear ? (
                <button
                  type="button"
                  className="btn btn-ghost btn-xs"
                  onClick={() => {
                    setCurrent(null);
                    setText('');
                    write(null);
                    setOpen(false);
                  }}
                >
                  {t('colorPicker.clear')}
                </button>
              ) : (
                <span />
              )}
              <button
                type="button"
                className="btn btn-primary btn-xs"
                onClick={() => {
                  const color = hsvToHex(hsv);
                  makeCurrent(color);
                  write(color);
                  setOpen(false);
                }}
              >
                {t('actions.confirm')}
              </button>
            </div>
          </div>,
          document.body,
        )}
    </FieldFrame>
  );
}
