// The agency's header or footer image: shown from its document, replaced by an image file
// (the former document deleted first, the new storage key set in the unsaved agency) or
// removed. Only for an agency that has an id; one operation at a time.
import { ImageIcon, Trash2, Upload } from 'lucide-react';
import { type ChangeEvent, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteDocument, downloadDocument, findDocument, uploadDocument } from '../../data/files/documentFiles';
import { notify } from '../../kit/dialogs/notify';
import { useFormField } from '../../kit/form/useFormField';
import { FormSection } from '../../kit/sheet/FormSection';
import { FILE_SIZE_LIMITS, fileSizeRefusal } from '../../kit/files/fileSizeRefusal';
import * as coreOps from '../../modules/agencies/coreOps';

const ACCEPT = '.bmp,.jpg,.jpeg,.png';

/** Whether the file decodes as an image. */
function loadsAsImage(file: Blob): Promise<boolean> {
  return new Promise((resolve) => {
    const src = URL.createObjectURL(file);
    const image = new Image();
    image.onload = () => {
      URL.revokeObjectURL(src);
      resolve(image.naturalWidth > 0);
    };
    image.onerror = () => {
      URL.revokeObjectURL(src);
      resolve(false);
    };
    image.src = src;
  });
}

export function AgencyImageSection({ kind, agencyId, readOnly }: { kind: 'header' | 'footer'; agencyId: string | null; readOnly: boolean }) {
  const { t } = useTranslation('agencySheet');
  const key = useFormField(kind === 'header' ? 'HeaderImageStorageKey' : 'FooterImageStorageKey');
  const storageKey = typeof key.value === 'string' && key.value !== '' ? key.value : null;
  const [preview, setPreview] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const input = useRef<HTMLInputElement>(null);

  useEffect(() => {
    let cancelled = false;
    let shown: string | null = null;
    setPreview(null);
    if (storageKey === null) return;
    void (async () => {
      try {
        const document = await findDocument(storageKey);
        if (!document || cancelled) return;
        shown = await downloadDocument(String(document.Id));
        if (cancelled) URL.revokeObjectURL(shown);
        else setPreview(shown);
      } catch (error) {
        console.warn(`[AgencyImageSection] ${kind}:`, error);
      }
    })();
    return () => {
      cancelled = true;
      if (shown) URL.revokeObjectURL(shown);
    };
  }, [storageKey, kind]);

  const onFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file || agencyId === null) return;
    const tooLarge = fileSizeRefusal(file, FILE_SIZE_LIMITS.image);
    if (tooLarge) {
      notify.error(tooLarge);
      return;
    }
    if (!coreOps.isSupportedImageFile(file.name) || !(await loadsAsImage(file))) {
      notify.error(t('images.invalid'));
      return;
    }
    setBusy(true);
    try {
      if (storageKey !== null) {
        const former = await findDocument(storageKey);
        if (former) await deleteDocument(String(former.Id));
      }
      const document = await uploadDocument('agency', agencyId, file, coreOps.withFileExtension(kind, file.name));
      key.onChange(document.StorageKey ?? document.Id);
    } catch (error) {
      console.warn(`[AgencyImageSection] ${kind}:`, error);
      notify.error(t('images.uploadFailed'));
    } finally {
      setBusy(false);
    }
  };

  const onRemove = async () => {
    if (storageKey === null) return;
    setBusy(true);
    try {
      const document = await findDocument(storageKey);
      if (document) await deleteDocument(String(document.Id));
      key.onChange(null);
      setPreview(null);
    } catch (error) {
      console.warn(`[AgencyImageSection] ${kind}:`, error);
      notify.error(t('images.deleteFailed'));
    } finally {
      setBusy(false);
    }
  };

  const disabled = readOnly || busy || agencyId === null;
  return (
    <FormSection title={t(kind === 'header' ? 'sections.headerImage' : 'sections.footerImage')} icon={<ImageIcon className="size-4" aria-hidden />} variant="secondary">
      <div className="flex flex-col gap-2" data-testid={`agency-image-${kind}`}>
        <div className="flex h-32 items-center justify-center rounded border border-base-300 bg-base-200">
          {preview ? <img src={preview} alt="" className="max-h-32 max-w-full object-contain" /> : <span className="text-sm opacity-60">{t('images.none')}</span>}
        </div>
        {agencyId === null && <p className="text-xs opacity-70">{t('images.saveFirst')}</p>}
        <div className="flex gap-2">
          <input ref={input} type="file" accept={ACCEPT} className="hidden" onChange={(e) => void onFile(e)} data-testid={`agency-image-input-${kind}`} />
          <button type="button" className="btn btn-sm" disabled={disabled} onClick={() => input.current?.click()}>
            <Upload className="size-4" aria-hidden />
            {t('images.browse')}
          </button>
          {storageKey !== null && (
            <button type="button" className="btn btn-ghost btn-sm" disabled={disabled} onClick={() => void onRemove()}>
              <Trash2 className="size-4" aria-hidden />
              {t('images.remove')}
            </button>
          )}
        </div>
      </div>
    </FormSection>
  );
}
