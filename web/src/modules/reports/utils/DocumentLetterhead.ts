/** The issuing agency's letterhead on a printed document. */
export interface DocumentLetterhead {
  name: string;
  address: string;
  postalCode: string;
  city: string;
  phone: string;
  email: string;
  logoUrl: string;
  footerUrl: string;
  headerLines: { format: string; text: string }[];
  footerHtml: string;
  endTextHtml: string;
}

export const EMPTY_LETTERHEAD: DocumentLetterhead = Object.freeze({
  name: '',
  address: '',
  postalCode: '',
  city: '',
  phone: '',
  email: '',
  logoUrl: '',
  footerUrl: '',
  headerLines: [],
  footerHtml: '',
  endTextHtml: '',
}) as DocumentLetterhead;
