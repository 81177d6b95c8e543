import { Check, Copy, Mail, MailPlus, MoreHorizontal, TriangleAlert } from 'lucide-react';
import { type ReactNode, useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useInterfaceTranslation } from '../hooks/useInterfaceTranslation';
import type { FieldControlProps } from '../form/FieldControlProps';
import { useEscapeToClose } from '../popup/useEscapeToClose';
import { useOutsidePress } from '../popup/useOutsidePress';
import { FLOATING_POPUP_STYLE } from '../hooks/FLOATING_POPUP_STYLE';
import { usePopupPosition } from '../hooks/usePopupPosition';
import { FieldFrame } from './FieldFrame';
import { fieldControlAria } from './fieldControlAria';
import { frameProps } from './frameProps';
import { useEditBuffer } from './useEditBuffer';
import { inputSizeClass } from './inputSizeClass';
import { isWellFormedEmail } from './isWellFormedEmail';
import { mailtoAddress } from './mailtoAddress';
import { openExternalUrl } from './openExternalUrl';
import { useFieldPresentation } from './useFieldPresentation';

export interface MailInputProps extends FieldControlProps<string> {
  /** The actions button (copy, new message). */
  actionButton?: boolean;
  /** Extra content at the bottom of the actions popover. */
  popoverContent?: ReactNode;
}

/**
 * The e-mail field: the address is trimmed and lower-cased on loss of focus or Enter (an
 * emptied bound field writes an empty text); a malformed address is still written, with a
 * warning mark. "Nouveau message" opens the encoded mailto address through the host's URL
 * opener.
 */
export function MailInput(props: MailInputProps) {
  const { field, value, onChange, placeholder, inputSize = 'sm', className = 'w-full', span, actionButton = false, popoverContent } = props;
  const { t } = useInterfaceTranslation('controls');
  const view = useFieldPresentation(props);
  const { state } = view;
  const raw = state.connected ? state.value : value;
  const stored = raw === null || raw === undefined ? '' : String(raw);
  const [buffer, setBuffer] = useEditBuffer(stored);
  const [open, setOpen] = useState(false);
  const [copied, setCopied] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const popover = useRef<HTMLDivElement>(null);
  const position = usePopupPosition({ isOpen: open, triggerRef: button, popupWidth: 240, popupHeight: 120 });
  useOutsidePress(open, [button, popover], () => setOpen(false));
  useEscapeToClose(open, () => setOpen(false));
  useEffect(() => {
    if (!open) setCopied(false);
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), 1500);
    return () => clearTimeout(timer);
  }, [open, copied]);

  const commit = () => {
    const next = buffer.trim().toLowerCase();
    setBuffer(next);
    if (next === stored) return;
    if (state.connected) state.onChange(next);
    else onChange?.(next);
  };
  if (view.hidden) return null;
  const warn = !view.error && buffer !== '' && !isWellFormedEmail(buffer);
  const usable = stored !== '' && isWellFormedEmail(stored);
  return (
    <FieldFrame {...frameProps(view, field, span, className)}>
      <div className="join w-full">
        <span className={`join-item field-box flex items-center border border-base-300 bg-base-200 px-2 ${inputSizeClass(inputSize)}`}>
          <Mail className="h-4 w-4 opacity-60" aria-hidden="true" />
        </span>
        {/* The input is the joined item, not its wrapper: a joined item draws a border of its own, which has no colour and so takes the text's. */}
        <div className="relative min-w-0 flex-1">
          <input
            type="email"
            {...fieldControlAria(view.ids, view)}
            className={`input join-item ${inputSizeClass(inputSize)} w-full ${warn ? 'pr-7' : ''}`}
            value={buffer}
            placeholder={placeholder}
            readOnly={view.readOnly}
            autoComplete="off"
            onChange={(event) => setBuffer(event.target.value)}
            onBlur={commit}
            onKeyDown={(event) => {
              if (event.key === 'Enter') event.currentTarget.blur();
            }}
          />
          {warn && (
            <TriangleAlert className="absolute right-2 top-1/2 h-4 w-4 -translate-y-1/2 text-warning" data-mail-warning="" aria-hidden="true" />
          )}
        </div>
        {actionButton && (
          <button
            ref={button}
            type="button"
            className={`btn join-item ${inputSize === 'xs' ? 'btn-xs' : inputSize === 'md' ? '' : inputSize === 'lg' ? 'btn-lg' : 'btn-sm'}`}
            disabled={!usable}
            title={usable ? t('mail.actions') : t('mail.invalid')}
            aria-label={t('mail.actions')}
            onClick={() => setOpen((o) => !o)}
          >
            <MoreHorizontal className="h-4 w-4" aria-hidden="true" />
          </button>
        )}
      </div>
      {open &&
        position &&
        createPortal(
          <div ref={popover} className="rounded-box border border-base-300 bg-base-100 p-2 text-sm shadow-lg" style={{ ...position.style, ...FLOATING_POPUP_STYLE, width: 240 }}>
            <div className="text-xs font-semibold opacity-60">{t('mail.header')}</div>
            <div className="mb-2 truncate">{stored}</div>
            <button
              type="button"
              className="btn btn-ghost btn-xs w-full justify-start"
              onClick={() => {
                void navigator.clipboard?.writeText(stored);
                setCopied(true);
              }}
            >
              {copied ? <Check className="h-3 w-3 text-success" aria-hidden="true" /> : <Copy className="h-3 w-3" aria-hidden="true" />}
              {copied ? t('mail.copied') : t('mail.copy')}
            </button>
            <button
              type="button"
              className="btn btn-ghost btn-xs w-full justify-start"
              onClick={() => {
                openExternalUrl(mailtoAddress(stored));
                setOpen(false);
              }}
            >
              <MailPlus className="h-3 w-3" aria-hidden="true" />
              {t('mail.newMessage')}
            </button>
            {popoverContent}
          </div>,
          document.body,
        )}
    </FieldFrame>
  );
}
