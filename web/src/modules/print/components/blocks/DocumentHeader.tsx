import { formatReportDate } from '../../utils/formatReportDate';

export interface DocumentHeaderProps {
  logoUrl?: string | null;
  headerLines?: { text: string }[];
  name?: string;
  address?: string;
  postalCode?: string;
  city?: string;
  phone?: string;
  email?: string;
  documentLabel: string;
  documentNumber?: string;
  documentDate?: Date | string | null;
  isProForma?: boolean;
}

function DocumentBox({ documentLabel, documentNumber, documentDate, isProForma }: DocumentHeaderProps) {
  return (
    <div className="doc-info">
      <div className="doc-label">{documentLabel}</div>
      {documentNumber ? (
        <div className="number">
          {'N° '}
          {documentNumber}
        </div>
      ) : null}
      <div className="meta">
        {'Émis le '}
        <b>{formatReportDate(documentDate)}</b>
      </div>
      {isProForma ? <div className="pro-forma-badge">Pro forma</div> : null}
    </div>
  );
}

/** A document's letterhead: the agency (or its banner image) and the document box. */
export function DocumentHeader(props: DocumentHeaderProps) {
  if (props.logoUrl) {
    return (
      <div className="block-header header-banner">
        <img className="banner" src={props.logoUrl} alt="" />
        <DocumentBox {...props} />
      </div>
    );
  }
  const lines = props.headerLines ?? [];
  const cityLine = [props.postalCode, props.city].filter(Boolean).join(' ');
  const contact = [props.phone, props.email].filter(Boolean).join(' · ');
  return (
    <div className="block-header">
      <div className="agency">
        {lines.length > 0 ? (
          lines.map((line, i) => (
            <div key={i} className={i === 0 ? 'name' : undefined}>
              {line.text}
            </div>
          ))
        ) : (
          <>
            {props.name ? <div className="name">{props.name}</div> : null}
            {props.address ? <div>{props.address}</div> : null}
            {cityLine ? <div>{cityLine}</div> : null}
            {contact ? <div>{contact}</div> : null}
          </>
        )}
      </div>
      <DocumentBox {...props} />
    </div>
  );
}
