// The files of `Document` records on the business API: finding a document by its storage key,
// downloading it as an object URL, deleting it and uploading a new one for a record.
import type { EntityRecord } from '../../core/coreTypes';
import { BUSINESS_API_URL } from '../../config/serviceRoots';
import { getStoreByName } from '../stores/storeRegistry';
import { fetchWithSession } from '../transport/fetchWithSession';

const url = (path: string) => `${BUSINESS_API_URL}${path}`;

/** The document whose StorageKey (or Id) is that value, or null. */
export async function findDocument(key: string): Promise<EntityRecord | null> {
  const documents = getStoreByName('document');
  if (!documents) return null;
  const { data } = await documents.fetchRaw({
    page: 1,
    pageSize: 1,
    filterTree: { Operator: 'OR', Conditions: [{ Rule: { StorageKey: key } }, { Rule: { Id: key } }] },
  });
  return data[0] ?? null;
}

/** The document's content as an object URL (the caller revokes it). */
export async function downloadDocument(id: string): Promise<string> {
  const response = await fetchWithSession(url(`files/download/${encodeURIComponent(id)}`));
  if (!response.ok) throw new Error(`download ${id}: ${response.status}`);
  return URL.createObjectURL(await response.blob());
}

export async function deleteDocument(id: string): Promise<void> {
  const response = await fetchWithSession(url(`files/delete/${encodeURIComponent(id)}`), { method: 'DELETE' });
  if (!response.ok) throw new Error(`delete ${id}: ${response.status}`);
}

/** Uploads a file for a record under the given name; answers the created Document. */
export async function uploadDocument(entityType: string, entityId: string, file: Blob, fileName: string): Promise<EntityRecord> {
  const form = new FormData();
  form.append('entityId', entityId);
  form.append('entityType', entityType);
  form.append('folderPath', '');
  form.append('file', file, fileName);
  const response = await fetchWithSession(url('files/upload'), { method: 'POST', body: form });
  if (!response.ok) throw new Error(`upload: ${response.status}`);
  const answer = (await response.json().catch(() => null)) as { documentId?: unknown } | null;
  const id = answer?.documentId;
  if (typeof id !== 'string' || id === '') throw new Error('upload: documentId absent de la réponse');
  const document = await findDocument(id);
  if (!document) throw new Error(`upload: document ${id} introuvable après création`);
  return document;
}
